#!/usr/bin/env bash
# Every message box of the start-up comes up whole above the splash and can be answered: the
# missing data package, a package whose sprites cannot be read, a custom wave file that is
# missing or is no wave, and a sound output that cannot be made. After the answer the program ends (the
# first two) or goes on to its main window (the others). The missing package's box names the
# files as they are spelled.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin startup_messages

no_package_text=$'Unable to find the required data file Zorbin2.data.\nMake sure it is in the same directory as the file \nzorbin2 and try running the program again.'

# name | set-up | what follows the answer | the variable holding the box's text (- for any)
cases=(
  "no_package|package_missing|ends|no_package_text"
  "bad_package|package_empty|ends|-"
  "missing_wave|wave_missing|main|-"
  "not_a_wave|wave_not_a_wave|main|-"
  "no_sound_output|no_audio_driver|main|-"
)

package_missing() { dt_program_folder --no-data; }
package_empty() { dt_program_folder --no-data; : >"$DT_PROGRAM_DIR/Zorbin2.data"; }
wave_missing() { dt_program_folder; dt_setting Wavefiles "Wavefile 00" "$DT_OUT/missing.wav"; }
wave_not_a_wave() {
  dt_program_folder
  echo "not a wave" >"$DT_OUT/text.wav"
  dt_setting Wavefiles "Wavefile 03" "$DT_OUT/text.wav"
}
no_audio_driver() { dt_program_folder; SDL_AUDIODRIVER=no_such_driver; }

# The box shows the text when it looks as another program's box with that text does.
_reads() {
  local name=$1 box=$2 text=$3 sum ref
  dt_activate "$box" || return
  sum=$(dt_window_sum "$box") || return
  ref=$(dt_reference_box "Expected message" "$text") || { dt_check_failed "$name: the reference box did not come up"; return; }
  dt_activate "$ref"
  if ! dt_wait_for 10 _sum_is "$ref" "$sum"; then
    dt_shot "$name-expected" >/dev/null
    dt_check_failed "$name: the message box does not read: $text"
  fi
  dt_key "$ref" Return
  dt_wait_gone '^Expected message$' 10
}
_sum_is() { [ "$(dt_window_sum "$1")" = "$2" ]; }

row() {
  local name=$1 setup=$2 after=$3 text=$4 box
  "$setup"
  dt_start_game
  box=$(dt_wait_message_box '^Zorbin 2$' 60) || { dt_check_failed "$name: no message box came up"; return; }
  if ! dt_wait_for 10 dt_fully_visible "$box"; then
    dt_check_failed "$name: the message box is not fully visible (covered by: $(dt_covering "$box" | tr '\n' ' '))"
    return
  fi
  dt_shot "$name" >/dev/null
  [ "$text" = - ] || _reads "$name" "$box" "${!text}"
  dt_key "$box" Return
  case $after in
    ends) dt_wait_exit 30 || dt_check_failed "$name: the program did not end after the message" ;;
    main) dt_wait_main_window 60 >/dev/null || dt_check_failed "$name: the main window did not come up after the message" ;;
  esac
}

for r in "${cases[@]}"; do
  IFS='|' read -r name setup after text <<<"$r"
  dt_step "$name"
  rm -rf "$XDG_CONFIG_HOME/Zorbin 2" "$DT_OUT/program"
  SDL_AUDIODRIVER=dummy
  row "$name" "$setup" "$after" "$text"
  dt_stop_game
done
dt_finish
