#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer (into build-test/) and
# runs every test: first the unit and dialog tests, then the desktop cases (label "desktop"),
# which run the program on X servers of their own.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$top/scripts/setup.sh"
zorbin2_setup "${ZORBIN2_TEST_PACKAGES[@]}"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBIN2_SANITIZE=ON
cmake --build "$top/build-test"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd "$top/build-test"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE desktop
ctest --output-on-failure -j "$(nproc)" -L desktop
