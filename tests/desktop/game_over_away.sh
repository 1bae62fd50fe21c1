#!/usr/bin/env bash
# GAME OVER and a switch to another program: the switch pauses the game (a level was in play),
# and the window coming back lifts that pause, so GAME OVER runs on to the title screen without
# a key. Away while the box shows, and away while the initials dialog is open, then OK.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin game_over_away
dt_program_folder
dt_trap_game
# A slow speed: the box takes seconds to open, hold and close.
dt_setting "" TickVal 7
# The sound goes to a file: the game letting go of the output behind another program shows as
# the file no longer growing.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DT_OUT/sound.raw"
other=$(dt_other_program "Another program") || dt_fail "the other program did not start"

_sound_size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null; }
_sound_grows() {
  local a b
  a=$(_sound_size) || return 1
  sleep 0.5
  b=$(_sound_size) || return 1
  [ "$b" -gt "$a" ]
}
_sound_let_go() { ! _sound_grows; }

# name | when the switch comes: while the box "shows", or while the "initials" dialog is open
cases=(
  "away during GAME OVER|shows"
  "away during the initials|initials"
)

row() {
  local name=$1 when=$2 main dialog
  dt_start_game "$DT_PROGRAM_DIR/trap.gub"
  main=$(dt_wait_main_window 60) || { dt_check_failed "$name: the main window did not come up"; return; }
  dialog=$(dt_wait_window '^New High Score$' 90) || { dt_check_failed "$name: no initials dialog at the end"; return; }
  if [ "$when" = initials ]; then
    dt_wait_for 20 _sound_grows || { dt_check_failed "$name: no sound output in front"; return; }
    dt_activate "$other" || { dt_check_failed "$name: the other program could not be activated"; return; }
    dt_wait_for 20 _sound_let_go || { dt_check_failed "$name: the game kept the sound output behind another program"; return; }
    dt_key "$dialog" Return
    dt_wait_gone '^New High Score$' 10 || { dt_check_failed "$name: Enter did not close the initials dialog"; return; }
  else
    dt_key "$dialog" Return
    dt_wait_gone '^New High Score$' 10 || { dt_check_failed "$name: Enter did not close the initials dialog"; return; }
    dt_activate "$other" || { dt_check_failed "$name: the other program could not be activated"; return; }
    dt_wait_title "$main" '^Zorbin 2 \(PAUSED\) - trap\.gub$' 20 >/dev/null ||
      { dt_check_failed "$name: switching away during GAME OVER did not pause it ($(dt_title "$main"))"; return; }
    dt_shot "$when-away" >/dev/null
    dt_activate "$main" || { dt_check_failed "$name: the main window could not be activated"; return; }
  fi
  dt_wait_title "$main" '^Zorbin 2$' 40 >/dev/null ||
    dt_check_failed "$name: GAME OVER did not run on to the title screen ($(dt_title "$main"))"
  dt_shot "$when-back" >/dev/null
}

for r in "${cases[@]}"; do
  IFS='|' read -r name when <<<"$r"
  dt_step "$name"
  row "$name" "$when"
  dt_stop_game
done
dt_finish
