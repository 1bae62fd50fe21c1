#!/usr/bin/env bash
# Start-up: the splash, then the main window with the title picture in its play area, fully
# on the screen, and the splash gone.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin title_screen
dt_start_game

_no_splash() { ! dt_splash >/dev/null; }
_title_drawn() { [ "$(dt_colours "$1" 0 "$2" 552 408)" -gt 100 ]; }

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_wait_for 30 _no_splash || dt_fail "the splash is still up beside the main window"
dt_wait_for 30 dt_fully_visible "$main" || dt_fail "the main window is not fully visible"
# The play area below the menu bar: the title picture has many colours; before it is drawn the
# area is one plain fill.
read -r _ _ w h < <(dt_client_geometry "$main")
dt_wait_for 30 _title_drawn "$main" $((h - 408)) || dt_fail "the play area does not show the title picture"
dt_shot title >/dev/null
dt_pass
