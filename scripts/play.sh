#!/usr/bin/env bash
# Sets up, builds (Release, into build/) and runs the game; arguments go to the game.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$top/scripts/setup.sh"
zorbin2_setup
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBIN2_TESTS=OFF
cmake --build "$top/build"
exec "$top/build/zorbin2" "$@"
