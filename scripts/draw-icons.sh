#!/usr/bin/env bash
# Draws the program's icons for the hicolor theme from packaging/icons/orvel.svg (drawn by hand):
#   OUTPUT/hicolor/scalable/apps/org.orvel.Orvel.svg
#   OUTPUT/hicolor/<N>x<N>/apps/org.orvel.Orvel.png for N = 16, 22, 24, 32, 48, 64, 128, 256
# The build runs it; it needs rsvg-convert (Debian package librsvg2-bin, installed by setup-debian.sh).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT_FOLDER" >&2; exit 2; }
svg="$(cd "$(dirname "$0")/.." && pwd)/packaging/icons/orvel.svg"
out="$1/hicolor"
icon=org.orvel.Orvel
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is needed: apt-get install librsvg2-bin" >&2; exit 1; }

mkdir -p "$out/scalable/apps"
cp "$svg" "$out/scalable/apps/$icon.svg"
for size in 16 22 24 32 48 64 128 256; do
  folder="$out/${size}x${size}/apps"
  mkdir -p "$folder"
  # Written beside the icon and renamed over it, so a failed run leaves no half-written picture.
  rsvg-convert --width "$size" --height "$size" --format png --output "$folder/$icon.png.tmp" "$svg"
  mv "$folder/$icon.png.tmp" "$folder/$icon.png"
done
