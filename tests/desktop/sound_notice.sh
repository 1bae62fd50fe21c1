#!/usr/bin/env bash
# The "Sound Error" notice, with a sound output that cannot be opened: it comes up once per real
# activation of the program (its start, and each switch back from another program). Closed with
# the mouse or with OK it stays closed; the game's own dialogs coming and going bring it no
# more; ticked, it never comes again.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin sound_notice
# SDL's disk output writes into a folder that does not exist: the mixer is made, the output
# device never opens.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DT_OUT/no such folder/out.raw"
# The new game plays a level without ghosts, which the new-game dialog offers: no life is lost,
# so once it has begun the level stays in play, and each switch away finds it to pause.
level=("#######################")
for ((r = 1; r < 16; r++)); do level[r]="#ooooooooooooooooooooo#"; done
level[8]="#oooooooooo1oooooooo2o#"
level[16]="#######################"
dt_level_set "$DT_OUT/calm.zb2" "${level[@]}"
dt_setting "" "Default Level File" 0
dt_setting "" "Level File Text" "$DT_OUT/calm.zb2"
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"

# What the player does next runs without the notice: the main window has the focus, and the
# About dialog comes up in front and goes again (the notice, back, would stand in its way).
_no_notice_after() {
  local dialog
  dt_wait_for 10 dt_is_active "$main" || dt_fail "$1: the main window did not get the focus back"
  dt_key "$main" alt+h a
  dialog=$(dt_wait_window '^(About Zorbin 2|Sound Error)$' 20) || dt_fail "$1: Help > About... did not open"
  [ "$(dt_title "$dialog")" = "Sound Error" ] && dt_fail "$1: the notice came back"
  dt_key "$dialog" Escape
  dt_wait_gone '^About Zorbin 2$' 10 || dt_fail "$1: Escape did not close the About dialog"
  dt_wait_for 10 dt_is_active "$main" || dt_fail "$1: the main window did not get the focus back"
  dt_windows '^Sound Error$' >/dev/null && dt_fail "$1: the notice came back"
  return 0
}

# Away from the game for good: the level in play pauses. Then back, and the pause lifted.
_switch_away_and_back() {
  dt_activate "$other" || dt_fail "the other program could not be activated"
  dt_wait_title "$main" 'PAUSED' 20 >/dev/null || dt_fail "switching to another program did not pause the game"
  dt_activate "$main" 5 || true  # the notice may take the focus at once
}
_lift_pause() {
  dt_key "$main" Left
  dt_wait_title "$main" '^Zorbin 2 - Untitled$' 10 >/dev/null || dt_fail "the pause was not lifted"
}

dt_step "the start shows the notice"
notice=$(dt_wait_window '^Sound Error$' 30) || dt_fail "no sound-error notice at the start"
dt_wait_for 10 dt_fully_visible "$notice" || dt_fail "the notice is not fully visible"
dt_shot notice >/dev/null

dt_step "closed with the mouse, it stays closed"
dt_close_button "$notice"
dt_wait_gone '^Sound Error$' 10 || dt_fail "the notice did not stay closed after its close button"
_no_notice_after "after the close button"

dt_step "a game and the game's own dialogs: no notice"
dt_new_game "$main"
dt_play_until_score "$main" || dt_fail "the game does not play"
dt_key "$main" alt+v o
options=$(dt_wait_window '^(Options|Sound Error)$' 20) || dt_fail "View > Options... did not open the options"
[ "$(dt_title "$options")" = "Sound Error" ] && dt_fail "the notice came with the options dialog"
dt_key "$options" Escape
dt_wait_gone '^Options$' 10 || dt_fail "Escape did not close the options"
_no_notice_after "after the options dialog"
dt_windows PAUSED >/dev/null && _lift_pause

dt_step "a switch to another program and back shows it once"
other=$(dt_other_program "Another program") || dt_fail "the other program did not start"
_switch_away_and_back
notice=$(dt_wait_window '^Sound Error$' 20) || dt_fail "no notice after switching back"
dt_key "$notice" Return
dt_wait_gone '^Sound Error$' 10 || dt_fail "OK did not close the notice"
_no_notice_after "after OK"
_lift_pause

dt_step "ticked, it stays away"
_switch_away_and_back
notice=$(dt_wait_window '^Sound Error$' 20) || dt_fail "no notice after the second switch back"
dt_click "$notice" 26 136  # "Don't show this message again."
dt_shot ticked >/dev/null
dt_click "$notice" 270 174  # OK
dt_wait_gone '^Sound Error$' 10 || dt_fail "OK did not close the ticked notice"
_lift_pause
_switch_away_and_back
_no_notice_after "after the ticked notice"
grep -q '^Zorbin%202\\Show%20Wave%20Errors=0$' "$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini" ||
  dt_fail "the ticked box was not stored: $(grep -a "Show" "$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini")"
dt_pass
