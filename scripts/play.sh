#!/usr/bin/env bash
# Sets up, builds (Release, into build/) what playing needs, and runs the game; arguments go to
# the game (a saved game or a level file to open).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$top/scripts/setup.sh"
zorbin2_setup
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBIN2_TESTS=OFF -DZORBIN2_BENCH=OFF
cmake --build "$top/build" --target zorbin2 data_package
exec "$top/build/zorbin2" "$@"
