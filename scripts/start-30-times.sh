#!/usr/bin/env bash
# Starts the built program again and again on a virtual X display while every core is kept busy,
# each time with a fresh program folder (so every start is a first start: the settings file is
# missing and its warning is confirmed), and checks that the main menu appears every time, that the
# splash goes away once it has, and that the program never ends on its own without a window.
# Runs without a window manager and with openbox. Exit status 0 when every start passed.
#
#   scripts/start-30-times.sh [--runs N] [--wm none|openbox|both] [--timeout SECONDS] [PROGRAM]
#
# PROGRAM defaults to build-test/bin/orvel, else build/bin/orvel.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=30
wm_modes=(none openbox)
timeout=20
program=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --wm) [ "$2" = both ] && wm_modes=(none openbox) || wm_modes=("$2"); shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    -*) echo "usage: $0 [--runs N] [--wm none|openbox|both] [--timeout SECONDS] [PROGRAM]" >&2; exit 2 ;;
    *) program="$1"; shift ;;
  esac
done
if [ -z "$program" ]; then
  for candidate in build-test/bin/orvel build/bin/orvel; do
    [ -x "$candidate" ] && program="$candidate" && break
  done
fi
[ -x "$program" ] || { echo "no program to start: build it first (scripts/start.sh or the test build)" >&2; exit 2; }
program="$(realpath "$program")"
program_dir="$(dirname "$program")"
[ -d "$program_dir/Language" ] || { echo "$program_dir does not hold the program's resources" >&2; exit 2; }
for tool in Xvfb xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup-debian.sh" >&2; exit 2; }
done

work="$(mktemp -d)"
background=() # processes this script started and ends on exit
cleanup() {
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Our own X server; -displayfd picks a free display number without racing other virtual displays.
xvfb_pid=""
start_x_server() {
  rm -f "$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >>"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  background+=("$xvfb_pid")
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
}
start_x_server

# One busy loop per core for the whole run.
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  background+=($!)
done

visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
splash_window() { # the splash: the program's untitled 420x220 window
  local w
  for w in $(xdotool search --onlyvisible --name '^Orvel$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 420' && echo "$w" && return
  done
}
window_list() { xwininfo -root -tree | grep -E '^ +0x' | grep -v 'has no name' | sed 's/^ *//' | tr '\n' ';'; }

# One start; prints nothing and returns 0 when the main menu came and the splash went.
start_once() {
  local folder="$work/program-$1"
  mkdir -p "$folder"
  (cd "$program_dir" && find . -mindepth 1 -maxdepth 1 ! -name orvel ! -name OrvelCfg.ini ! -name Logs \
     ! -name Projects -exec cp -r {} "$folder/" \;)
  ORVEL_PROGRAM_FOLDER="$folder" ASAN_OPTIONS=detect_leaks=0 "$program" >"$folder/output.log" 2>&1 &
  local pid=$! deadline=$((SECONDS + timeout)) menu="" result=1 confirmed=0
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      echo "the program ended (status $status) without showing the main menu: $(head -c 3000 "$folder/output.log" | tr "\n" " ")"
      return 1
    fi
    local warning
    warning="$(visible_window '^Configuration file not found$')"
    if [ -n "$warning" ] && [ $confirmed -lt $SECONDS ]; then
      xdotool key --window "$warning" Return 2>/dev/null || true
      confirmed=$((SECONDS + 1)) # confirm again if it is still there a second later
    fi
    menu="$(visible_window '^Orvel GUI$')"
    [ -n "$menu" ] && break
    sleep 0.1
  done
  if [ -z "$menu" ]; then
    echo "no main menu within ${timeout} s; windows: $(window_list)$([ -n "$(splash_window)" ] && echo ' (the splash is left alone)')"
  else
    result=0
    for _ in $(seq 50); do [ -z "$(splash_window)" ] && break; sleep 0.1; done
    [ -n "$(splash_window)" ] && { echo "the splash stays beside the main menu"; result=1; }
    kill -0 "$pid" 2>/dev/null || { echo "the program ended after showing the main menu"; result=1; }
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$folder"
  return $result
}

failures=0
for wm in "${wm_modes[@]}"; do
  wm_pid=""
  if [ "$wm" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    background+=("$wm_pid")
    sleep 1
  fi
  passed=0
  for run in $(seq "$runs"); do
    if message="$(start_once "$run")"; then
      passed=$((passed + 1))
    elif ! kill -0 "$xvfb_pid" 2>/dev/null; then
      # Not the program's fault: something outside ended the X server (on a shared machine, a
      # "pkill Xvfb" of another job). Say so, start a new one and repeat this start.
      echo "start $run (window manager: $wm): the X server $DISPLAY went away ($message); repeating on a new one"
      start_x_server
      if [ -n "$wm_pid" ]; then openbox >>"$work/openbox.log" 2>&1 & wm_pid=$!; background+=("$wm_pid"); sleep 1; fi
      if message="$(start_once "$run")"; then passed=$((passed + 1)); else
        failures=$((failures + 1)); echo "start $run (window manager: $wm): $message"; fi
    else
      failures=$((failures + 1))
      echo "start $run (window manager: $wm): $message"
    fi
  done
  echo "window manager $wm: $passed of $runs starts showed the main menu"
  [ -n "$wm_pid" ] && { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
done
[ $failures -eq 0 ]
