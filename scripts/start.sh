#!/usr/bin/env bash
# Builds the program (release build in build/) and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_TESTS=OFF >/dev/null
cmake --build build
exec build/bin/orvel "$@"
