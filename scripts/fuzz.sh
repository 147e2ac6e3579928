#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs one of them, or all of them at once, for the given minutes, at the lowest priority and with
# one worker each.
#   scripts/fuzz.sh [TARGET|all] [MINUTES]        (default: all, 10 minutes)
# Each target's corpus lives in $ORVEL_FUZZ_BUILD/corpus/<target> and is kept between runs; the
# seeds in fuzz/corpus/<target> are read as well. Logs go to $ORVEL_FUZZ_OUT/<target>.log, crash,
# hang and leak inputs to $ORVEL_FUZZ_OUT/<target>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
minutes=${2:-10}
build=${ORVEL_FUZZ_BUILD:-$root/build-fuzz}
out=${ORVEL_FUZZ_OUT:-$build/fuzz-runs}
all=(fuzz_mp3info fuzz_ini fuzz_language fuzz_m3u fuzz_project fuzz_readback)

if [ "$target" = all ]; then
  targets=("${all[@]}")
elif [[ " ${all[*]} " == *" $target "* ]]; then
  targets=("$target")
else
  echo "usage: scripts/fuzz.sh [${all[*]// /|}|all] [MINUTES]" >&2
  exit 2
fi

# clang and its sanitizer runtimes come on top of what the normal build needs.
"$root/scripts/setup-debian.sh"
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORVEL_FUZZ=ON -DORVEL_TESTS=OFF
fi
nice cmake --build "$build" --target "${targets[@]}"

# What each target reads: its seeds, dictionary and largest input.
seeds() {
  case $1 in
    fuzz_mp3info) echo "$root/tests/fixtures/mp3" ;;
    *) echo "$root/fuzz/corpus/$1" ;;
  esac
}
options() {
  case $1 in
    fuzz_mp3info) echo "-dict=$root/fuzz/mp3.dict -max_len=40000" ;;
    fuzz_ini) echo "-dict=$root/fuzz/ini.dict -max_len=8192" ;;
    fuzz_language) echo "-dict=$root/fuzz/language.dict -max_len=12000" ;;
    fuzz_m3u) echo "-dict=$root/fuzz/m3u.dict -max_len=4096" ;;
    fuzz_project) echo "-dict=$root/fuzz/project.dict -max_len=4096" ;;
    fuzz_readback) echo "-dict=$root/fuzz/readback.dict -max_len=4096" ;;
  esac
}

run() {
  local t=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus" "$out/$t"
  # shellcheck disable=SC2046
  nice -n 19 "$build/bin/$t" "$corpus" "$(seeds "$t")" $(options "$t") -timeout=20 \
    -max_total_time=$((minutes * 60)) -print_final_stats=1 -artifact_prefix="$out/$t/" >"$out/$t.log" 2>&1
}

mkdir -p "$out"
pids=()
for t in "${targets[@]}"; do
  echo "$t: ${minutes} min, log $out/$t.log, findings $out/$t/"
  run "$t" &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result="no failure"; else result="FAILED (see $out/$t/)"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "$t: ${minutes} min, ${runs} execs, $result"
done
exit $status
