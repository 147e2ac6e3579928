#!/usr/bin/env bash
# Draws the pictures of the HTML report template (resources/Report/). Needs ImageMagick
# (apt-get install imagemagick); the pictures are committed, so building does not need it.
set -euo pipefail
out="$(dirname "$0")/../resources/Report"
# Banner logo: the program's name beside a stylised speaker.
convert -size 220x48 xc:'#1f4e79' \
  -fill white -draw "polygon 10,18 18,18 28,8 28,40 18,30 10,30" \
  -fill none -stroke white -strokewidth 3 -draw "arc 26,12 42,36 -60,60" -draw "arc 30,6 50,42 -60,60" \
  -stroke none -fill white -font DejaVu-Sans-Bold -pointsize 26 -annotate +60+34 "Orvel" \
  -quality 90 "$out/logo_menu.jpg"
# Page background: a thin blue band on the left edge fading into white.
convert -size 8x1600 gradient:'#dbe7f3'-'#ffffff' -rotate -90 \
  \( -size 6x8 xc:'#1f4e79' \) -gravity west -composite -quality 85 "$out/sf_menu.jpg"
