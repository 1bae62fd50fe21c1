#!/usr/bin/env bash
# F5 opens the level editor in front of the main window, wholly on the screen; Esc closes it
# and the main window takes the keys again; F5 opens it once more.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin editor_open_close
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
for round in 1 2; do
  dt_step "F5, round $round"
  dt_key "$main" F5
  editor=$(dt_wait_window '^Untitled - Zorbin 2 Level Editor$' 20) || dt_fail "F5 did not open the level editor"
  dt_wait_for 10 dt_is_top "$editor" || dt_fail "the editor is not in front"
  dt_wait_for 10 dt_is_active "$editor" || dt_fail "the editor does not have the focus"
  dt_shot "editor-$round" >/dev/null
  dt_key "$editor" Escape
  dt_wait_gone 'Level Editor$' 20 || dt_fail "Esc did not close the editor"
  dt_wait_for 10 dt_is_active "$main" || dt_fail "the main window did not get the focus back"
done
dt_pass
