#!/usr/bin/env bash
# A saved game dragged from another program and dropped on the level editor starts in the main
# window, which comes to the front with the focus.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin drop_on_editor
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
saved="$DT_OUT/dropped.gub"

dt_step "a saved game to drop"
dt_new_game "$main"
dt_save_game_as "$main" "$saved"
dt_new_game "$main"

dt_step "dropped on the editor"
dt_key "$main" F5
editor=$(dt_wait_window 'Level Editor$' 20) || dt_fail "F5 did not open the level editor"
dt_wait_for 10 dt_is_top "$editor" || dt_fail "the editor is not in front"
dt_drop_file "$editor" 200 200 "$saved"
dt_wait_title "$main" '^Zorbin 2( \(PAUSED\))? - dropped\.gub$' 20 >/dev/null ||
  dt_fail "the dropped game did not start: $(dt_title "$main")"
dt_wait_for 10 dt_is_top "$main" ||
  dt_fail "the main window stays behind (covered by: $(dt_covering "$main" | tr '\n' ' '))"
dt_wait_for 10 dt_is_active "$main" || dt_fail "the main window does not have the focus"
dt_shot dropped >/dev/null
dt_pass
