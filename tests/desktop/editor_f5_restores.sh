#!/usr/bin/env bash
# F5 in the main window brings back a minimised level editor, on top.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin editor_f5_restores
dt_start_game

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_key "$main" F5
editor=$(dt_wait_window 'Level Editor$' 20) || dt_fail "F5 opened no level editor"
xdotool windowminimize "$editor"
dt_wait_gone 'Level Editor$' 10 || dt_fail "the editor could not be minimised"
dt_shot minimised >/dev/null

dt_key "$main" F5
dt_wait_window 'Level Editor$' 10 >/dev/null || dt_fail "F5 left the minimised editor minimised"
dt_wait_for 10 dt_is_top "$editor" || dt_fail "the editor came back behind another window"
dt_shot restored >/dev/null
dt_pass
