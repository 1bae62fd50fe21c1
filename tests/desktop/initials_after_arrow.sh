#!/usr/bin/env bash
# The initials at the end of a game: an arrow key tapped as the dialog opens must not stop the
# player from typing the initials over the default "AAA".
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin initials_after_arrow
dt_program_folder
dt_trap_game

dt_start_game "$DT_PROGRAM_DIR/trap.gub"
dialog=$(dt_wait_window '^New High Score$' 90) || dt_fail "the game did not end with the initials dialog"
dt_wait_for 10 dt_is_top "$dialog" || dt_fail "the initials dialog is not on top"
dt_shot opened >/dev/null

# Player 1's box (the layout is fixed); the text cursor blinks, so the box counts as changed
# only when many pixels differ.
box=(120 70 60 24)
_box() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$dialog") || return 1
  import -window root -crop "${box[2]}x${box[3]}+$((x + box[0]))+$((y + box[1]))" +repage "$1" 2>/dev/null
}
_retyped() {
  _box "$DT_OUT/box-now.png" || return 1
  local differ
  differ=$(compare -metric AE -fuzz 10% "$DT_OUT/box-tapped.png" "$DT_OUT/box-now.png" null: 2>&1) || true
  [ "${differ%%.*}" -gt 40 ]
}

dt_step "tap Left, then type zed"
dt_key "$dialog" Left
_box "$DT_OUT/box-tapped.png" || dt_fail "no look at the initials box"
dt_type "$dialog" zed
dt_wait_for 5 _retyped || dt_fail "typing after the arrow key did not change the initials"
dt_shot typed >/dev/null
dt_key "$dialog" Return
dt_wait_gone '^New High Score$' 10 || dt_fail "Enter did not close the initials dialog"
dt_pass
