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

# Parts of the browser to look at: the general information and Save Changes; and the folder
# list's column, in which the case finds the rows of its items on the screen.
label=(236 30 326 110)
save=(232 304 100 25)
list=(16 42 90 220)
_sums() { printf '%s %s\n' "$(dt_region_sum "$browser" "${label[@]}")" "$(dt_region_sum "$browser" "${save[@]}")"; }
_shows_record() { local now; now=$(_sums); [ "${now% *}" != "${cleared% *}" ] && [ "${now#* }" != "${cleared#* }" ]; }
_shows_other() { _shows_record && [ "$(_sums)" != "$first" ]; }
_cleared() { [ "$(_sums)" = "$cleared" ]; }
# The same two looks a moment apart: the browser is drawn and its record filled in.
_settled() { local a; a=$(_sums); sleep 0.3; [ "$(_sums)" = "$a" ] && echo "$a"; }

# "x y1 y2": the middle of the items' text and the middle of each row, once the list shows its
# two items (the folder is read in the background). Rows are runs of text at least 4 pixels high.
_rows() {
  local x y w h band="$DT_TMP/list.png" trim
  read -r x y w h < <(dt_client_geometry "$browser") || return 1
  import -window root -crop "${list[2]}x${list[3]}+$((x + list[0]))+$((y + list[1]))" png:- 2>/dev/null |
    convert - +repage -colorspace gray -threshold 50% -negate "$band" 2>/dev/null || return 1
  trim=$(convert "$band" -trim -format '%w %X' info:- 2>/dev/null) || return 1
  [[ $trim =~ ^([0-9]+)\ \+([0-9]+)$ ]] || return 1
  # One grey level per row of the band, "y level" (the first column's pixel enumeration).
  convert "$band" -scale "1x${list[3]}!" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\):.*gray(\([0-9]*\)).*/\1 \2/p' |
    awk -v x=$((list[0] + BASH_REMATCH[2] + BASH_REMATCH[1] / 2)) -v top="${list[1]}" '
      BEGIN { start = -1 }
      $2 > 12 && start < 0 { start = $1 }
      $2 <= 12 && start >= 0 { if ($1 - start >= 4) rows = rows " " int(top + (start + $1 - 1) / 2); start = -1 }
      END { if (split(rows, r, " ") != 2) exit 1; print x rows }'
}

# _click <x> <y>: clicks the browser there until the click is taken, which changes the list or
# the record; a click that is lost changes nothing, and is made again.
_look() { printf '%s %s\n' "$(dt_region_sum "$browser" "${list[@]}")" "$(_sums)"; }
_changed() { [ "$(_look)" != "$1" ]; }
_click() {
  local before attempt
  before=$(_look)
  for attempt in 1 2 3; do
    dt_click "$browser" "$1" "$2"
    dt_wait_for 5 _changed "$before" && return 0
  done
  return 1
}

dt_wait_for 10 dt_is_top "$browser" || dt_fail "the browser is not on top"
read -r x row1 row2 < <(dt_wait_for 20 _rows) || dt_fail "the browser's list does not show the two saved games"
dt_step "the saved games stand at x $x, y $row1 and $row2"
cleared=$(dt_wait_for 10 _settled) || dt_fail "the browser does not settle"
dt_shot opened >/dev/null

dt_step "click the saved game"
_click "$x" "$row1" || dt_check_failed "a click on the saved game changed nothing"
dt_wait_for 5 _shows_record || dt_check_failed "a click on the saved game did not show its record"
first=$(_sums)
dt_shot clicked >/dev/null

dt_step "Down to the other saved game"
dt_key "$browser" Down
dt_wait_for 5 _shows_other || dt_check_failed "the Down key did not show the other record"

dt_step "click empty space"
_click "$x" $(((row2 + list[1] + list[3]) / 2)) || dt_check_failed "a click on empty space changed nothing"
dt_wait_for 5 _cleared || dt_check_failed "a click on empty space left the record and Save Changes"
dt_shot emptied >/dev/null

dt_step "click the current item again"
_click "$x" "$row2" || dt_check_failed "a click on the current item changed nothing"
dt_wait_for 5 _shows_record || dt_check_failed "a click on the current item did not show its record again"
dt_shot clicked-again >/dev/null

dt_key "$browser" Escape
dt_wait_gone '^Zorbin 2 Saved Games$' 10 || dt_check_failed "Escape did not close the browser"
dt_finish
