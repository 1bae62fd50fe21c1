#!/usr/bin/env bash
# Help opened with a level in play is as a switch to another program: while the help window is
# in front the game stands paused, with "(PAUSED)" in the caption and the banner on the play
# area; back in the game window the pause stays until a named key lifts it. Help > Help Topics,
# and F1 on an item of the Game menu.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin help_pauses_game
dt_start_calm_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_wait_title "$main" ' - calm\.gub$' 30 >/dev/null || dt_fail "the saved game did not start"
# The game window at the left, so that the help window can stand beside its banner.
xdotool windowmove --sync "$main" 0 0
read -r _ _ _ h < <(dt_client_geometry "$main")
top=$((h - 408))  # the play area starts below the menu bar
_banner() { dt_region_sum "$main" 176 $((top + 168)) 200 72; }
_paused() { dt_wait_title "$main" '^Zorbin 2 \(PAUSED\) - calm\.gub$' "$@" >/dev/null; }

# name | how help opens
cases=(
  "help topics|menu"
  "F1 on a menu item|f1"
)

# Help > Help Topics, or F1 once the Game menu is open (a key that comes before the menu goes to
# the game window, where F1 does nothing, and is pressed again).
_open_help() {
  local attempt
  if [ "$1" = menu ]; then
    dt_key "$main" alt+h h
    dt_wait_window '^Zorbin 2 Help$' 20
    return
  fi
  dt_key "$main" alt+g
  for attempt in 1 2 3 4 5; do
    xdotool key F1
    dt_wait_window '^Zorbin 2 Help$' 4 && return 0
  done
  return 1
}

dt_until_in_play "$main" || dt_fail "the level is not played"
for r in "${cases[@]}"; do
  IFS='|' read -r name how <<<"$r"
  dt_step "$name"
  help=$(_open_help "$how") || dt_fail "$name: no help window"
  # Beside the banner, inside the screen.
  xdotool windowsize --sync "$help" 560 480 windowmove --sync "$help" 440 120
  if _paused 10; then
    dt_wait_for 10 dt_pause_banner "$main" || dt_check_failed "$name: no pause banner while help is in front"
  else
    dt_check_failed "$name: no (PAUSED) in the caption while help is in front"
  fi
  dt_shot "$how-help" >/dev/null
  dt_close_button "$help"
  dt_wait_gone '^Zorbin 2 Help$' 10 || dt_fail "$name: the help window did not close"
  dt_activate "$main" || dt_fail "$name: the game window did not get the focus back"
  _paused 5 || dt_check_failed "$name: the pause did not stay after help closed"
  dt_pause_banner "$main" || dt_check_failed "$name: the banner went with help"
  banner=$(_banner)
  dt_key "$main" Left
  dt_wait_title "$main" '^Zorbin 2 - calm\.gub$' 10 >/dev/null || dt_fail "$name: a named key did not lift the pause"
  dt_wait_region_change "$main" 176 $((top + 168)) 200 72 "$banner" 10 >/dev/null ||
    dt_check_failed "$name: the banner stayed after the pause was lifted"
done
dt_finish
