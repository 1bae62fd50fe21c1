#!/usr/bin/env bash
# The level editor's keys: Ctrl+C (Cycle Display Texture) works while the "Last Level:" box has
# the focus, and F5 in the main window brings back a minimised editor, on top.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin editor_keys
dt_start_game

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_key "$main" F5
editor=$(dt_wait_window 'Level Editor$' 20) || dt_fail "F5 opened no level editor"
dt_wait_for 10 dt_is_top "$editor" || dt_fail "the editor is not on top"

dt_step "Ctrl+C in the Last Level box"
ini="$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini"
_scheme() { grep -Eq '^Zorbin%202\\Editor%20Scheme=1$' "$ini" 2>/dev/null; }
# A part of the maze, and the "Last Level:" box below the level box in the tool panel.
maze=$(dt_region_sum "$editor" 100 150 200 100)
dt_click "$editor" 580 207
dt_key "$editor" ctrl+c
if dt_wait_region_change "$editor" 100 150 200 100 "$maze" 5 >/dev/null; then
  dt_wait_for 5 _scheme || dt_check_failed "the new texture is not stored"
else
  dt_check_failed "Ctrl+C in the Last Level box did not change the maze's texture"
fi
dt_shot cycled >/dev/null

dt_step "F5 with the editor minimised"
xdotool windowminimize "$editor"
dt_wait_gone 'Level Editor$' 10 || dt_fail "the editor could not be minimised"
dt_key "$main" F5
if dt_wait_window 'Level Editor$' 10 >/dev/null; then
  dt_wait_for 10 dt_is_top "$editor" || dt_check_failed "the editor came back behind another window"
else
  dt_check_failed "F5 left the minimised editor minimised"
fi
dt_shot restored >/dev/null
dt_finish
