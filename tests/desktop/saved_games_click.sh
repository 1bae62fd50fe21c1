#!/usr/bin/env bash
# The saved-games browser with the mouse: a click on a saved game shows its record and enables
# Save Changes, as the keys do; a click on empty space clears both, and a click on the item
# that is still current shows it again.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin saved_games_click

# The browser opens on the program's folder: there two saved games are the list's only items.
dt_program_folder
dir=$DT_PROGRAM_DIR
rm -f "$dir/help"
# A one-player game at level 1 with 5000 points, key byte 0 (so the record is plain).
{
  printf 'GUB\001\000\000\000\000'
  printf '\002\000\000\000\377\377\377\377'
  printf '\210\023\000\000\000\000\000\000'
  printf '\003\000\000\000\000\000\000'
  head -c 265 /dev/zero
} >"$dir/game.gub"
cp "$dir/game.gub" "$dir/other.gub"
dt_start_game

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_key "$main" alt+v s
browser=$(dt_wait_window '^Zorbin 2 Saved Games$' 20) || dt_fail "View, Saved Games... opened no browser"

# Parts of the browser (its layout is fixed): the general information, Save Changes, the
# first row of the folder list and empty space below the two rows.
label=(236 30 326 110)
save=(232 304 100 25)
item=(40 46)
row=13
empty=(110 250)
_sums() { printf '%s %s\n' "$(dt_region_sum "$browser" "${label[@]}")" "$(dt_region_sum "$browser" "${save[@]}")"; }
_shows_record() { local now; now=$(_sums); [ "${now% *}" != "${cleared% *}" ] && [ "${now#* }" != "${cleared#* }" ]; }
_cleared() { [ "$(_sums)" = "$cleared" ]; }

dt_wait_for 10 dt_is_top "$browser" || dt_fail "the browser is not on top"
cleared=$(_sums)
dt_shot opened >/dev/null

dt_step "click the saved game"
dt_click "$browser" "${item[@]}"
dt_wait_for 5 _shows_record || dt_check_failed "a click on the saved game did not show its record"
dt_shot clicked >/dev/null

dt_step "Down to the other saved game"
dt_key "$browser" Down
dt_wait_for 5 _shows_record || dt_check_failed "the Down key did not show the other record"

dt_step "click empty space"
dt_click "$browser" "${empty[@]}"
dt_wait_for 5 _cleared || dt_check_failed "a click on empty space left the record and Save Changes"
dt_shot emptied >/dev/null

dt_step "click the current item again"
dt_click "$browser" "${item[0]}" $((item[1] + row))
dt_wait_for 5 _shows_record || dt_check_failed "a click on the current item did not show its record again"
dt_shot clicked-again >/dev/null

dt_key "$browser" Escape
dt_wait_gone '^Zorbin 2 Saved Games$' 10 || dt_check_failed "Escape did not close the browser"
dt_finish
