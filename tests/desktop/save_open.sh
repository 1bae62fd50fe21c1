#!/usr/bin/env bash
# Save As writes the game in play to a file of the user's choice, and Game > Open... starts a
# game from it again: the caption names the file each time.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin save_open
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
saved="$DT_OUT/first game.gub"

dt_step "Save As"
dt_new_game "$main"
dt_save_game_as "$main" "$saved"
dt_wait_title "$main" '^Zorbin 2( \(PAUSED\))? - first game\.gub$' 20 >/dev/null ||
  dt_fail "the caption does not name the saved game: $(dt_title "$main")"

dt_step "a new game, then Open"
dt_new_game "$main"
dt_key "$main" alt+g o
dt_file_dialog '^Open' "$saved" || dt_fail "Game > Open... opened no file dialog"
dt_wait_title "$main" '^Zorbin 2( \(PAUSED\))? - first game\.gub$' 20 >/dev/null ||
  dt_fail "the opened game does not run: $(dt_title "$main")"
dt_shot opened >/dev/null
dt_pass
