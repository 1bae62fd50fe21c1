#!/usr/bin/env bash
# F4 writes the play area to ScreenShot00.bmp in the program's folder, then ScreenShot01.bmp:
# 552 by 408 pixels, the picture that the screen shows.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin screenshot_f4
dt_program_folder
folder=$DT_PROGRAM_DIR
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
read -r _ _ _ h < <(dt_client_geometry "$main")
top=$((h - 408))
_titled() { [ "$(dt_colours "$main" 0 "$top" 552 408)" -gt 100 ]; }
dt_wait_for 30 _titled || dt_fail "no title picture"

for n in 00 01; do
  dt_key "$main" F4
  file="$folder/ScreenShot$n.bmp"
  dt_wait_for 20 test -s "$file" || dt_fail "F4 wrote no $file"
  size=$(dt_wait_for 10 identify -format '%wx%h' "$file") || dt_fail "$file is not a picture"
  [ "$size" = 552x408 ] || dt_fail "$file is $size, not 552x408"
done
# The title stands still: the bitmap shows what the screen shows, pixel for pixel.
read -r x y _ _ < <(dt_client_geometry "$main")
import -window root -crop "552x408+$x+$((y + top))" +repage "$DT_OUT/screen.png"
differ=$(compare -metric AE "$folder/ScreenShot00.bmp" "$DT_OUT/screen.png" null: 2>&1) || true
[ "$differ" = 0 ] || dt_fail "ScreenShot00.bmp differs from the screen in $differ pixels"
dt_pass
