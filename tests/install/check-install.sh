#!/usr/bin/env bash
# Installs a build (cmake --install) into a temporary prefix and checks the installed program:
# - the desktop entry and the AppStream metainfo are valid, and the metainfo's release is the
#   program's version;
# - run as an ordinary user whose home is a temporary folder, the command line and the window start
#   from the prefix, read their resources from share/orvel and keep the settings, the projects and
#   the log in the user's folders, never beside the program, even when the user could write there;
# - a portable copy (the programs and their resources in one folder) keeps its files beside itself
#   when its folder is writable, and in the user's folders when it is not.
# As root, the programs run as the user nobody (setpriv); otherwise as the user running the test.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_FOLDER" >&2; exit 2; }
build=$1

work=$(mktemp -d /tmp/orvel-install.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "$2: $1 is missing"; }
expect_folder() { [ -d "$1" ] || fail "$2: $1 is missing"; }
expect_none() { [ ! -e "$1" ] || fail "$2: $1 should not exist"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.orvel.Orvel

# What the installation holds.
for file in bin/orvel bin/orvel-window share/orvel/Language/English.lan share/orvel/Language/Italiano.lan \
            share/orvel/source.mdb share/orvel/source.sql share/orvel/Analyzer.mp3 share/orvel/Report/report.htm \
            share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app.svg; do
  expect_file "$prefix/$file" "installation"
done
for folder in Help Defaults Pictures; do
  [ -n "$(ls -A "$prefix/share/orvel/$folder" 2>/dev/null)" ] || fail "installation: share/orvel/$folder is empty"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  expect_file "$icon" "icons"
  [ ! -f "$icon" ] || file "$icon" | grep -q "PNG image data, $size x $size" || fail "icons: $icon is not a $size-pixel PNG"
done

appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed (desktop-file-utils): the desktop entry is not checked"
fi
version=$("$prefix/bin/orvel" --version | sed 's/^orvel //')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo has no release $version (orvel --version)"

# A portable copy: the programs with their resources beside them.
portable=$work/portable
mkdir "$portable"
cp -a "$prefix/bin/." "$prefix/share/orvel/." "$portable/"

# Runs a command as an ordinary user whose home is $home, with a clean environment; extra
# variables come first as NAME=VALUE.
as_user() {
  local command=(env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen
                 ASAN_OPTIONS=detect_leaks=0 "$@")
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${command[@]}"
  else
    "${command[@]}"
  fi
}
new_home() {
  home=$work/home-$1
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home"
}
# Gives a folder to the user that runs the program (writable) or takes every write bit away.
make_writable() { [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$1"; chmod -R u+w "$1"; }
make_read_only() { [ "$(id -u)" -ne 0 ] || chown -R root:root "$1"; chmod -R a-w "$1"; }
# Starts the window through PROGRAM (`orvel`), with NAME=VALUE variables, and lets it end once the
# main menu shows (a start that hangs, on a dialog nobody answers, is ended after two minutes).
start_window() {
  as_user ORVEL_QUIT_AFTER_START=1 "${@:2}" timeout 120 "$1" || fail "the window did not start from $1 (status $?)"
}

# The window started from each layout, writable by its user or not: where the settings and the
# default projects folder go.
#   name                layout     writable  settings and projects
cases="installed-read-only   installed  no        home
       installed-writable    installed  yes       home
       portable-read-only    portable   no        home
       portable-writable     portable   yes       beside"
while read -r name layout writable expected; do
  new_home "$name"
  if [ "$layout" = installed ]; then program=$prefix/bin/orvel; folder=$prefix; else program=$portable/orvel; folder=$portable; fi
  if [ "$writable" = yes ]; then make_writable "$folder"; else make_read_only "$folder"; fi
  if as_user test -w "$(dirname "$program")"; then can_write=yes; else can_write=no; fi
  [ "$can_write" = "$writable" ] || fail "$name: the test could not make $(dirname "$program") writable=$writable"
  start_window "$program"
  user_settings=$home/.config/orvel/OrvelCfg.ini
  user_projects="$home/Documents/Orvel Projects"
  if [ "$expected" = home ]; then
    expect_file "$user_settings" "$name"
    expect_folder "$user_projects" "$name"
    grep -q "^ProjectsDir=$user_projects" "$user_settings" 2>/dev/null || fail "$name: ProjectsDir is not $user_projects"
    expect_none "$(dirname "$program")/OrvelCfg.ini" "$name"
    expect_none "$(dirname "$program")/Projects" "$name"
  else
    expect_file "$portable/OrvelCfg.ini" "$name"
    expect_folder "$portable/Projects" "$name"
    expect_none "$home/.config/orvel" "$name"
    expect_none "$home/Documents" "$name"
  fi
done <<<"$cases"
[ -z "$(find "$prefix" \( -name OrvelCfg.ini -o -name Logs -o -name Projects \) -print)" ] ||
  fail "the installation holds files the program wrote"
make_read_only "$prefix"

# The command line from the installation: a card read back goes into the projects folder in the
# user's documents, and the settings into the user's configuration folder.
new_home card
card=$work/card
mkdir "$card"
printf '[Config]\r\nProjectName=Demo\r\nPlayerType=0\r\n' >"$card/config.cfg"
printf '[Config]\r\n' >"$card/Config.txt"
as_user "$prefix/bin/orvel" info "$prefix/share/orvel/Analyzer.mp3" >/dev/null || fail "orvel info on the installed Analyzer.mp3"
as_user "$prefix/bin/orvel" read-card "$card" Demo >"$work/read-card.out" || fail "orvel read-card (status $?)"
expect_file "$home/.config/orvel/OrvelCfg.ini" "read-card"
expect_file "$home/Documents/Orvel Projects/Demo/config.cfg" "read-card"
grep -qxF "$home/Documents/Orvel Projects/Demo" "$work/read-card.out" || fail "read-card: it names another project folder"

# XDG_CONFIG_HOME and XDG_STATE_HOME are honoured, and the log goes to the state folder: with the
# log switched on and a settings folder the program cannot write, the start-up logs its failed
# writes there.
new_home log
mkdir -p "$home/config/orvel"
printf '[Config]\r\nEnableDebug=1\r\n' >"$home/config/orvel/OrvelCfg.ini"
make_read_only "$home/config/orvel"
start_window "$prefix/bin/orvel" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state"
ls "$home/state/orvel/"*.log >/dev/null 2>&1 || fail "log: no log in $home/state/orvel"
grep -qs "OrvelCfg.ini" "$home/state/orvel/"*.log || fail "log: the failed settings write is not logged"
expect_none "$home/.config/orvel" "log"
expect_none "$home/.local/state/orvel" "log"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed program checked"
