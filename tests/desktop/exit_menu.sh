#!/usr/bin/env bash
# Game > Exit ends the program, during a game too, with a clean exit code.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin exit_menu
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_new_game "$main"
dt_key "$main" alt+g x
dt_wait_exit 30 || dt_fail "Game > Exit did not end the program"
[ "$DT_EXIT_CODE" = 0 ] || dt_fail "the program ended with exit code $DT_EXIT_CODE"
dt_pass
