#!/usr/bin/env bash
# Draws the player pictures installed in resources/Pictures (one per player type) with ImageMagick.
# The pictures are committed; run this again only to change them (apt-get install imagemagick).
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/resources/Pictures"
mkdir -p "$out"

# Prefer the real ImageMagick over any other program named "convert" earlier on the PATH.
im=""
for candidate in magick convert-im6.q16 convert-im6 /usr/bin/convert convert; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
    im="$candidate"
    break
  fi
done
[ -n "$im" ] || { echo "ImageMagick is needed: apt-get install imagemagick" >&2; exit 1; }

W=200; H=150
body="#3b4a5a"; edge="#1f2a35"; face="#5d7184"; led="#3ddc84"; amber="#ffb300"; metal="#b8c2cc"; screen="#9fd3ff"

# Security: a wall box with a shield, a status LED and eight input terminals.
security=(-fill "$body" -stroke "$edge" -strokewidth 3 -draw "roundrectangle 20,18 180,132 10,10"
  -fill "$face" -stroke none -draw "roundrectangle 32,28 168,94 6,6"
  -fill "$metal" -draw "path 'M 100,36 L 124,44 L 124,62 Q 124,80 100,88 Q 76,80 76,62 L 76,44 Z'"
  -fill "$body" -draw "circle 100,58 100,64" -draw "rectangle 97,60 103,74"
  -fill "$led" -draw "circle 156,38 156,42")
for i in 0 1 2 3 4 5 6 7; do
  x=$((34 + i * 17))
  security+=(-fill "$metal" -stroke "$edge" -strokewidth 1 -draw "rectangle $x,104 $((x + 11)),120"
    -fill "$edge" -stroke none -draw "circle $((x + 5)),112 $((x + 5)),114")
done

# Din: a module clipped on a DIN rail, with screw terminals above and below and two LEDs.
din=(-fill "$metal" -stroke "$edge" -strokewidth 2 -draw "rectangle 8,68 192,82"
  -fill "$body" -stroke "$edge" -strokewidth 3 -draw "roundrectangle 62,10 138,140 6,6"
  -fill "$face" -stroke none -draw "rectangle 70,44 130,106"
  -fill "$led" -draw "circle 86,56 86,60" -fill "$amber" -draw "circle 114,56 114,60"
  -fill "$screen" -draw "rectangle 78,72 122,96")
for i in 0 1 2 3; do
  x=$((70 + i * 16))
  din+=(-fill "$metal" -stroke "$edge" -strokewidth 1 -draw "rectangle $x,16 $((x + 12)),34"
    -draw "rectangle $x,116 $((x + 12)),134"
    -fill "$edge" -stroke none -draw "line $((x + 2)),25 $((x + 10)),25" -draw "line $((x + 2)),125 $((x + 10)),125")
done

# Replay: a rack unit with a display, transport buttons, a memory card slot and a level meter.
replay=(-fill "$body" -stroke "$edge" -strokewidth 3 -draw "roundrectangle 10,40 190,112 6,6"
  -fill "$metal" -stroke "$edge" -strokewidth 1 -draw "rectangle 14,48 22,104" -draw "rectangle 178,48 186,104"
  -fill "$screen" -stroke none -draw "roundrectangle 32,52 102,76 3,3"
  -fill "$edge" -draw "rectangle 32,88 80,92"
  -fill "$face" -draw "circle 120,64 120,74" -draw "circle 148,64 148,74"
  -fill "$led" -draw "polygon 116,58 116,70 126,64" -fill "$amber" -draw "rectangle 143,59 153,69"
  -fill "$metal" -draw "circle 164,92 164,96")
for i in 0 1 2 3 4 5; do
  h=$((4 + i * 3)); x=$((38 + i * 8))
  replay+=(-fill "$led" -draw "rectangle $x,$((72 - h)) $((x + 4)),72")
done
replay+=(-fill "$edge" -draw "rectangle 110,88 150,94")

# Panel: a square wall panel with a speaker grille, a motion sensor and a status LED.
panel=(-fill "$metal" -stroke "$edge" -strokewidth 3 -draw "roundrectangle 38,8 162,142 12,12"
  -fill "$body" -stroke none -draw "circle 100,70 100,118")
for ring in 40 30 20 10; do
  panel+=(-fill none -stroke "$face" -strokewidth 3 -draw "circle 100,70 100,$((70 + ring))")
done
panel+=(-fill "$edge" -stroke none -draw "circle 100,70 100,76"
  -fill "$edge" -draw "roundrectangle 84,124 116,134 4,4" -fill "#c04040" -draw "circle 100,129 100,132"
  -fill "$led" -draw "circle 148,20 148,23")

draw() {
  local name=$1; shift
  "$im" -size ${W}x${H} xc:white "$@" -colors 64 "$out/$name.gif"
}
draw Security "${security[@]}"
draw Din "${din[@]}"
draw Replay "${replay[@]}"
draw Panel "${panel[@]}"
echo "pictures written to $out"
