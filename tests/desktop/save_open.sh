#!/usr/bin/env bash
# Save As writes the game in play to a file of the user's choice, and Game > Open... starts a
# game from it again: the caption names the file each time.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin save_open
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
saved="$DT_OUT/first game.gub"

# Saving needs a level in play.
_new_game() {
  dt_new_game "$main"
  dt_play_until_score "$main" || dt_fail "the game does not play"
}

# A file dialog: the name typed into its file-name box, then Enter.
_file_dialog() {
  local title=$1 name=$2 dialog
  dialog=$(dt_wait_window "$title" 20) || dt_fail "no file dialog titled $title"
  dt_key "$dialog" ctrl+a
  dt_type "$dialog" "$name"
  dt_key "$dialog" Return
  dt_wait_gone "$title" 20 || dt_fail "the file dialog stayed open"
}

dt_step "Save As"
_new_game
dt_key "$main" alt+g a
_file_dialog '^Save' "$saved"
dt_wait_for 20 test -s "$saved" || dt_fail "no saved game was written to $saved"
dt_wait_title "$main" '^Zorbin 2( \(PAUSED\))? - first game\.gub$' 20 >/dev/null ||
  dt_fail "the caption does not name the saved game: $(dt_title "$main")"

dt_step "a new game, then Open"
_new_game
dt_key "$main" alt+g o
_file_dialog '^Open' "$saved"
dt_wait_title "$main" '^Zorbin 2( \(PAUSED\))? - first game\.gub$' 20 >/dev/null ||
  dt_fail "the opened game does not run: $(dt_title "$main")"
dt_shot opened >/dev/null
dt_pass
