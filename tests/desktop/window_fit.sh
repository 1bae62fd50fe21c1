#!/usr/bin/env bash
# On a screen of 1024 by 768 every window opens wholly inside the screen's available area, and
# a window that cannot be resized offers no maximise.
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
dt_begin window_fit
dt_start_game
main=$(dt_wait_main_window 60) || dt_fail "the main window did not come up"

_check() {
  local name=$1 id=$2
  dt_wait_for 10 dt_inside_screen "$id" || dt_check_failed "$name lies outside the screen: $(dt_geometry "$id")"
  if dt_fixed_size "$id" && dt_maximizable "$id"; then dt_check_failed "$name cannot be resized but offers to be maximised"; fi
  return 0
}
_check "the main window" "$main"

# name | from | keys | title | how it closes
cases=(
  "the level editor|main|F5|Level Editor\$|keep"
  "help from the editor|editor|alt+h h|^Zorbin 2 Help\$|close"
  "help from the main window|main|alt+h h|^Zorbin 2 Help\$|close"
  "the options|main|alt+v o|^Options\$|Escape"
  "the new-game dialog|main|alt+g n|^New Game\$|Escape"
  "the saved-games browser|main|alt+v s|Saved Games\$|Escape"
  "the high scores|main|alt+v h|High Scores\$|Escape"
  "the About dialog|main|alt+h a|^About Zorbin 2\$|Escape"
  "the editor's Save Level As|editor|alt+l s|^Save Level As\$|Escape"
)
editor=""
for r in "${cases[@]}"; do
  IFS='|' read -r name from keys title close <<<"$r"
  dt_step "$name"
  source=$main
  [ "$from" = editor ] && source=$editor
  dt_key "$source" $keys
  if ! id=$(dt_wait_window "$title" 20); then
    dt_check_failed "$name did not open"
    continue
  fi
  [ "$from$keys" = mainF5 ] && editor=$id
  dt_shot "$(tr -c 'a-zA-Z0-9\n' _ <<<"$name")" >/dev/null
  _check "$name" "$id"
  case $close in
    keep) ;;
    close) dt_close_button "$id" ;;
    *) dt_key "$id" "$close" ;;
  esac
  [ "$close" = keep ] || dt_wait_gone "$title" 10 || dt_fail "$name did not close"
done
dt_finish
