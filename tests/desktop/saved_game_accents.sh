#!/usr/bin/env bash
# Names outside ASCII on a real desktop: the program runs from a folder named "café", Save As
# writes "été/été.gub" through the real file dialog, Game > Open starts it again and so does the
# command line; the caption names the file rightly each time, and no other file appears.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin saved_game_accents
# A keyboard with é on a key of its own, as a French user types: xdotool then sends the key as it
# is, instead of binding a spare key to it for a moment, which the program may read after the
# binding is gone.
setxkbmap fr || dt_fail "no French keyboard layout"

program="$DT_OUT/café"
mkdir -p "$program" "$DT_OUT/été"
ln -f "$ZORBIN2_BUILD_DIR/zorbin2" "$program/zorbin2" 2>/dev/null || cp "$ZORBIN2_BUILD_DIR/zorbin2" "$program/zorbin2"
ln -sfn "$ZORBIN2_BUILD_DIR/help" "$program/help"
ln -sf "$ZORBIN2_BUILD_DIR/Zorbin2.data" "$program/Zorbin2.data"
DT_PROGRAM="$program/zorbin2"
saved="$DT_OUT/été/été.gub"
caption='^Zorbin 2( \(PAUSED\))? - été\.gub$'

dt_step "start-up from café/"
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up from $program"
if box=$(dt_message_box); then dt_fail "a message at start-up: $(dt_title "$box")"; fi

dt_step "Save As été/été.gub"
dt_new_game "$main"
dt_save_game_as "$main" "$saved"
[ "$(ls "$DT_OUT/été")" = "été.gub" ] || dt_fail "other files beside the saved game: $(ls "$DT_OUT/été")"
dt_wait_title "$main" "$caption" 20 >/dev/null || dt_fail "the caption does not name été.gub: $(dt_title "$main")"

dt_step "a new game, then Open été/été.gub"
dt_new_game "$main"
dt_key "$main" alt+g o
dt_file_dialog '^Open' "$saved" || dt_fail "Game > Open... opened no file dialog"
dt_wait_title "$main" "$caption" 20 >/dev/null || dt_fail "the opened game does not run: $(dt_title "$main")"
if box=$(dt_message_box); then dt_fail "a message at the open: $(dt_title "$box")"; fi
dt_shot opened >/dev/null

dt_step "the command line names été/été.gub"
dt_stop_game
dt_start_game "$saved"
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up with $saved"
dt_wait_title "$main" "$caption" 30 >/dev/null || dt_fail "the named game does not run: $(dt_title "$main")"
dt_shot command_line >/dev/null
dt_pass
