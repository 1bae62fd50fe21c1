#!/usr/bin/env bash
# The new-game dialog's access keys: "&Two Player" and "S&tart with custom # of lives:" share
# Alt+T, which moves between them, so Alt+T and Space twice choose both; Enter starts that game.
# The choices are stored: the lives setting at once, the game type when the program ends.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin new_game_two_player
dt_start_game

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_key "$main" alt+g n
dialog=$(dt_wait_window '^New Game$' 20) || dt_fail "Game, New... opened no dialog"
dt_key "$dialog" alt+t space alt+t space
dt_shot chosen >/dev/null
dt_key "$dialog" Return
dt_wait_gone '^New Game$' 10 || dt_fail "Enter did not start the game"
dt_wait_title "$main" '^Zorbin 2' 10 >/dev/null
dt_shot started >/dev/null

dt_key "$main" alt+g x
dt_wait_exit 30 >/dev/null || dt_fail "Game, Exit did not end the program"
ini="$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini"
grep -Eq '^Zorbin%202\\Game%20Type=1$' "$ini" ||
  dt_fail "the game started was not Two Player: $(grep 'Game%20Type' "$ini" || echo 'no game type stored')"
grep -Eq '^Zorbin%202\\Use%20Custom%20Lives=1$' "$ini" ||
  dt_fail "the game did not start with custom lives: $(grep 'Custom%20Lives' "$ini" || echo 'no lives setting stored')"
dt_pass
