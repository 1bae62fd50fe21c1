#!/usr/bin/env bash
# Help opened from a modal dialog comes up in front of it and answers clicks and keys while the
# dialog stays open: the sound-error notice, the options, the new-game dialog, the saved-games
# browser and the editor's "Save Level As". F1 opens it too, whatever has the focus: the options'
# page tabs right after the dialog opens, a game type of the new-game dialog, the level editor.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin help_from_dialogs
# No sound output can be opened, so the start shows the notice (a modal dialog of its own). It is
# ticked not to come again: reading help is being away from the game, and every return from it
# is an activation, which would bring the notice back.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DT_OUT/no such folder/out.raw"
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"

# name | how the dialog opens | its title | how help opens: a click at x,y or keys | how it closes
# (one action, or several with ";" between)
cases=(
  "notice|-|^Sound Error\$|click 355 174|click 26 136;click 270 174"
  "options|main alt+v o|^Options\$|click 410 342|key Escape"
  "options_f1|main alt+v o|^Options\$|key F1|key Escape"
  "new_game|main alt+g n|^New Game\$|click 452 355|key Escape"
  "new_game_f1|main alt+g n|^New Game\$|key alt+o F1|key Escape"
  "saved_games|main alt+v s|Saved Games\$|key F1|key Escape"
  "editor_f1|main F5|Level Editor\$|key F1|key Escape"
  "save_level_as|editor alt+l s|^Save Level As\$|click 191 74|key Escape"
)

# "click x y" or "key k..." on the dialog, or several of them with ";" between.
_act() {
  local action actions
  IFS=';' read -ra actions <<<"$2"
  for action in "${actions[@]}"; do
    case $action in
      click*) dt_click "$1" $(cut -d' ' -f2,3 <<<"$action") ;;
      # shellcheck disable=SC2086
      key*) dt_key "$1" ${action#key } ;;
    esac
  done
}

# The help window's page: what its browser shows below the tool bar.
_page() { dt_region_sum "$help" 10 40 400 300; }

row() {
  local name=$1 open=$2 title=$3 ask=$4 close=$5 dialog page contents back
  if [ "$open" != - ]; then
    local from=$main
    [ "${open%% *}" = editor ] && from=$editor
    dt_key "$from" ${open#* }
  fi
  dialog=$(dt_wait_window "$title" 20) || { dt_check_failed "$name: the dialog did not open"; return; }
  _act "$dialog" "$ask"
  help=$(dt_wait_window '^Zorbin 2 Help$' 20) || { dt_check_failed "$name: no help window"; return; }
  if ! dt_wait_for 10 dt_is_top "$help"; then
    dt_check_failed "$name: the help window is not in front (covered by: $(dt_covering "$help" | tr '\n' ' '))"
  else
    dt_shot "$name" >/dev/null
    page=$(dt_wait_for 10 _page)
    # A click on its tool bar's Contents shows the contents page.
    dt_click "$help" 129 14
    if ! contents=$(dt_wait_region_change "$help" 10 40 400 300 "$page" 10); then
      dt_check_failed "$name: the help window did not take a click"
    elif ! dt_wait_for 10 dt_is_active "$help"; then
      dt_check_failed "$name: the help window took the click but not the focus"
    else
      # Alt+Left (Back) goes back to the page it opened at.
      xdotool key --clearmodifiers alt+Left
      back=$(dt_wait_region_change "$help" 10 40 400 300 "$contents" 10) ||
        dt_check_failed "$name: the help window did not take a key"
    fi
  fi
  dt_windows "$title" >/dev/null || dt_check_failed "$name: the dialog did not stay open"
  dt_close_button "$help"
  dt_wait_gone '^Zorbin 2 Help$' 10 || dt_check_failed "$name: the help window did not close"
  _act "$dialog" "$close"
  dt_wait_gone "$title" 10 || dt_fail "$name: the dialog did not close"
}

editor=""
for r in "${cases[@]}"; do
  IFS='|' read -r name open title ask close <<<"$r"
  dt_step "$name"
  if [ "$name" = save_level_as ]; then
    dt_key "$main" F5
    editor=$(dt_wait_window 'Level Editor$' 20) || dt_fail "F5 did not open the level editor"
  fi
  row "$name" "$open" "$title" "$ask" "$close"
done
dt_finish
