#!/usr/bin/env bash
# The main road of a game: Game > New..., OK, a level played with the arrow keys (the score in
# the score bar goes up), the pause with its caption and banner, and a key that lifts it.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin new_game_play
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"
read -r _ _ _ h < <(dt_client_geometry "$main")
top=$((h - 408))  # the play area starts below the menu bar

dt_step "Game > New..."
dt_new_game "$main"

dt_step "the arrow keys eat dots: the score goes up"
dt_play_until_score "$main" || dt_fail "the score did not go up while the arrow keys steered"
dt_shot playing >/dev/null

dt_step "Space pauses"
# The banner stands in the middle of the play area. It is drawn while a level is played: a
# pause that falls into the short introduction after a lost life shows only the caption, and
# the case then plays on and pauses again.
_banner() { dt_region_sum "$main" 176 $((top + 168)) 200 72; }
banner=""
for attempt in 1 2 3; do
  before=$(_banner)
  dt_key "$main" space
  dt_wait_title "$main" '^Zorbin 2 \(PAUSED\) - Untitled$' 10 >/dev/null || dt_fail "no (PAUSED) in the caption"
  banner=$(dt_wait_region_change "$main" 176 $((top + 168)) 200 72 "$before" 5) && break
  dt_key "$main" Left
  dt_wait_title "$main" '^Zorbin 2 - Untitled$' 10 >/dev/null || dt_fail "the pause was not lifted"
  dt_play_until_score "$main" || dt_fail "the game does not play on"
done
[ -n "$banner" ] || dt_fail "no pause banner"
dt_shot paused >/dev/null

dt_step "a named key lifts the pause"
dt_key "$main" Left
dt_wait_title "$main" '^Zorbin 2 - Untitled$' 10 >/dev/null || dt_fail "the pause was not lifted"
dt_wait_region_change "$main" 176 $((top + 168)) 200 72 "$banner" 10 >/dev/null || dt_fail "the pause banner stayed"
dt_pass
