#!/usr/bin/env bash
# Game > Reload Sprites while the game stands paused: the window is hidden and shown again with a
# new play surface, which shows the paused game at once (maze, actors, score bar and the pause
# banner, as before), and the pause stays until a named key lifts it.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin reload_while_paused
dt_start_calm_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_wait_title "$main" ' - calm\.gub$' 30 >/dev/null || dt_fail "the saved game did not start"
read -r _ _ _ h < <(dt_client_geometry "$main")
top=$((h - 408))  # the play area starts below the menu bar
_picture() { dt_region_sum "$main" 0 "$top" 552 408; }
_picture_is() { [ "$(_picture)" = "$1" ]; }

dt_until_in_play "$main" || dt_fail "the level is not played"
dt_step "paused"
dt_key "$main" space
dt_wait_title "$main" '^Zorbin 2 \(PAUSED\) - calm\.gub$' 10 >/dev/null || dt_fail "no (PAUSED) in the caption"
dt_wait_for 10 dt_pause_banner "$main" || dt_fail "no pause banner"
dt_shot paused >/dev/null
paused=$(_picture)

# The window's hiding and showing, as the X server tells of it; xev listens once it has seen the
# window moved.
xev -id "$main" -event structure >"$DT_OUT/xev.log" 2>&1 &
DT_OTHER_PIDS+=($!)
_heard() { grep -q "^$1 event" "$DT_OUT/xev.log"; }
_heard_move() {
  xdotool windowmove --sync "$main" 10 10 >/dev/null 2>&1
  _heard ConfigureNotify
}
dt_wait_for 10 _heard_move || dt_fail "no word from the X server about the game window"
dt_wait_for 10 _picture_is "$paused" || dt_fail "moving the window changed its picture"

dt_step "Game > Reload Sprites"
dt_key "$main" alt+g r
dt_wait_for 20 _heard UnmapNotify || dt_fail "Reload Sprites did not hide the window"
dt_wait_for 20 _heard MapNotify || dt_fail "Reload Sprites did not show the window again"
dt_wait_for 10 _picture_is "$paused" ||
  dt_fail "the new surface does not show the paused game ($(dt_colours "$main" 0 "$top" 552 408) colours)"
dt_shot reloaded >/dev/null
dt_wait_title "$main" '^Zorbin 2 \(PAUSED\) - calm\.gub$' 5 >/dev/null || dt_fail "the pause did not stay"

dt_step "a named key lifts the pause"
dt_key "$main" Left
dt_wait_title "$main" '^Zorbin 2 - calm\.gub$' 10 >/dev/null || dt_fail "a named key did not lift the pause"
_no_banner() { ! dt_pause_banner "$main"; }
dt_wait_for 10 _no_banner || dt_fail "the banner stayed after the pause was lifted"
dt_pass
