#!/usr/bin/env bash
# The level editor's Ctrl+C (Cycle Display Texture) while the "Last Level:" box has the focus:
# the texture changes, and the editor stores it at once.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin editor_cycle_key
dt_start_game

main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
dt_key "$main" F5
editor=$(dt_wait_window 'Level Editor$' 20) || dt_fail "F5 opened no level editor"
dt_wait_for 10 dt_is_top "$editor" || dt_fail "the editor is not on top"

ini="$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini"
_scheme() { grep -Eq '^Zorbin%202\\Editor%20Scheme=1$' "$ini" 2>/dev/null; }
# The "Last Level:" box, below the level box in the tool panel right of the maze.
maze=$(dt_region_sum "$editor" 100 150 200 100)
dt_click "$editor" 580 207
dt_key "$editor" ctrl+c
dt_wait_region_change "$editor" 100 150 200 100 "$maze" 5 >/dev/null ||
  dt_fail "Ctrl+C in the Last Level box did not change the maze's texture"
dt_wait_for 5 _scheme || dt_fail "the new texture is not stored"
dt_shot cycled >/dev/null
dt_pass
