#!/usr/bin/env bash
# Makes resources/Analyzer.mp3, the test signal that a Security project with the analyzer switched
# on carries to the player: a 1 kHz reference tone, a logarithmic sweep from 20 Hz to 20 kHz, then
# the reference tone on the left channel only and on the right channel only, with short pauses.
#
# MPEG 1 Layer III, 128 kbit/s constant rate, 44100 Hz, joint stereo, without an Info header, so
# every player takes it and the player configuration editor's stricter rule accepts it. The file is
# committed; run this only to make it again. Needs ffmpeg and lame (installed here when missing;
# they are not needed to build, run or test the program).
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v lame >/dev/null || need+=(lame)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
level=0.35          # about -9 dBFS
sweep_seconds=4
tone="$level*sin(2*PI*1000*t)"
# Phase of an exponential sweep from 20 Hz to 20 kHz (ratio 1000) over sweep_seconds.
sweep="$level*sin(2*PI*20*$sweep_seconds/log(1000)*(exp(t*log(1000)/$sweep_seconds)-1))"

ffmpeg -loglevel error -y \
  -f lavfi -i "aevalsrc=$tone|$tone:s=$rate:d=1" \
  -f lavfi -i "anullsrc=r=$rate:cl=stereo:d=0.3" \
  -f lavfi -i "aevalsrc=$sweep|$sweep:s=$rate:d=$sweep_seconds" \
  -f lavfi -i "anullsrc=r=$rate:cl=stereo:d=0.3" \
  -f lavfi -i "aevalsrc=$tone|0:s=$rate:d=1" \
  -f lavfi -i "anullsrc=r=$rate:cl=stereo:d=0.3" \
  -f lavfi -i "aevalsrc=0|$tone:s=$rate:d=1" \
  -filter_complex "[0:a][1:a][2:a][3:a][4:a][5:a][6:a]concat=n=7:v=0:a=1,afade=t=out:st=7.8:d=0.1[s]" \
  -map "[s]" -ac 2 -ar $rate -c:a pcm_s16le "$work/analyzer.wav"

lame --quiet --noreplaygain -t -b 128 --cbr -m j --resample 44.1 "$work/analyzer.wav" resources/Analyzer.mp3
echo "resources/Analyzer.mp3: $(stat -c %s resources/Analyzer.mp3) bytes"
