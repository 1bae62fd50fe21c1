# The desktop cases' library: sourced by each tests/desktop/<case>.sh.
#
# Each case runs the real program (the test build) on an X server of its own (Xvfb 1024x768,
# openbox as window manager), drives it with real X input (xdotool, through XTEST) and judges
# it by window titles, the stacking order and the pixels of screenshots. Every wait polls up to
# its own time-out; none sleeps a fixed time, so the cases hold on a loaded machine.
#
# ZORBIN2_BUILD_DIR is the test build folder (CTest passes it). A case's screenshots go to
# $ZORBIN2_BUILD_DIR/desktop/<case>/; a failing case names them.
#
# Window ids are decimal X ids of the managed client windows (as xdotool prints them).

set -uo pipefail

DT_POLL=0.1            # seconds between two looks
DT_TIMEOUT=${DT_TIMEOUT:-30}   # the default time-out of a wait, in seconds
DT_WIDTH=1024
DT_HEIGHT=768

DT_CASE=""
DT_OUT=""
DT_TMP=""
DT_XVFB_PID=""
DT_WM_PID=""
DT_GAME_PID=""
DT_PROGRAM=""
DT_PROGRAM_DIR=""
DT_GAME_LOG=""

DT_STARTED=$(date +%s.%N)
_dt_log() {
  printf '%s [%5.1fs]: %s\n' "${DT_CASE:-desktop}" "$(awk -v a="$DT_STARTED" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" "$*" >&2
}

# Seconds since the epoch with fractions, for deadlines.
_dt_now() { date +%s.%N; }
_dt_deadline() { awk -v n="$(_dt_now)" -v t="$1" 'BEGIN { printf "%.3f", n + t }'; }
_dt_before() { awk -v n="$(_dt_now)" -v d="$1" 'BEGIN { exit !(n < d) }'; }

# dt_wait_for <timeout-s> <command...>: runs the command every poll until it succeeds; false
# when the time-out passes first. What the command prints on its last, successful run is
# passed on.
dt_wait_for() {
  local timeout=$1 deadline out
  shift
  deadline=$(_dt_deadline "$timeout")
  while :; do
    if out=$("$@" 2>/dev/null); then
      [ -n "$out" ] && printf '%s\n' "$out"
      return 0
    fi
    _dt_before "$deadline" || return 1
    sleep "$DT_POLL"
  done
}

_dt_end() {
  local status=$?
  [ -n "$DT_GAME_PID" ] && kill "$DT_GAME_PID" 2>/dev/null
  local other
  for other in "${DT_OTHER_PIDS[@]}"; do kill "$other" 2>/dev/null; done
  [ -n "$DT_WM_PID" ] && kill "$DT_WM_PID" 2>/dev/null
  [ -n "$DT_XVFB_PID" ] && kill "$DT_XVFB_PID" 2>/dev/null
  [ -n "$DT_GAME_PID" ] && wait "$DT_GAME_PID" 2>/dev/null
  [ -n "$DT_WM_PID" ] && wait "$DT_WM_PID" 2>/dev/null
  [ -n "$DT_XVFB_PID" ] && wait "$DT_XVFB_PID" 2>/dev/null
  [ -n "$DT_TMP" ] && rm -rf "$DT_TMP"
  exit "$status"
}

# dt_begin <case-name>: an X server and window manager of the case's own, a fresh settings
# folder, and the case's output folder (emptied first).
dt_begin() {
  DT_CASE=$1
  if [ -z "${ZORBIN2_BUILD_DIR:-}" ] || [ ! -x "$ZORBIN2_BUILD_DIR/zorbin2" ]; then
    echo "$DT_CASE: ZORBIN2_BUILD_DIR must name the test build folder (with zorbin2 in it)" >&2
    exit 1
  fi
  local tool
  for tool in Xvfb openbox xdotool xprop import convert; do
    if ! command -v "$tool" >/dev/null; then
      echo "$DT_CASE: $tool is missing (scripts/setup.sh installs it)" >&2
      exit 1
    fi
  done
  DT_OUT="$ZORBIN2_BUILD_DIR/desktop/$DT_CASE"
  rm -rf "$DT_OUT"
  mkdir -p "$DT_OUT"
  DT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbin2-desktop.XXXXXX")
  DT_PROGRAM="$ZORBIN2_BUILD_DIR/zorbin2"
  DT_GAME_LOG="$DT_OUT/game.log"
  trap _dt_end EXIT
  trap 'exit 1' INT TERM

  export XDG_CONFIG_HOME="$DT_TMP/config"
  export XDG_CONFIG_DIRS="$DT_TMP/xdg"
  export HOME="$DT_TMP/home"
  export XDG_RUNTIME_DIR="$DT_TMP/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
  # The sanitizers' settings of scripts/test.sh, also when the label runs alone.
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  case ${LSAN_OPTIONS:-} in
    *suppressions=*) ;;
    *) export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}" ;;
  esac

  # The server tells its display number once it is ready.
  local fifo="$DT_TMP/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 ${DT_WIDTH}x${DT_HEIGHT}x24 -nolisten tcp -noreset 3>"$fifo" \
    >"$DT_OUT/xvfb.log" 2>&1 &
  DT_XVFB_PID=$!
  local number=""
  read -r -t 30 number <"$fifo" || true
  if [ -z "$number" ]; then
    echo "$DT_CASE: Xvfb did not start (see $DT_OUT/xvfb.log)" >&2
    exit 1
  fi
  export DISPLAY=":$number"

  # The window manager with the system's settings, as a user would run it (the game's own
  # machine-wide settings folder is the case's).
  XDG_CONFIG_DIRS=/etc/xdg openbox >"$DT_OUT/openbox.log" 2>&1 &
  DT_WM_PID=$!
  if ! dt_wait_for 30 _dt_wm_running; then
    echo "$DT_CASE: openbox did not start (see $DT_OUT/openbox.log)" >&2
    exit 1
  fi
  _dt_log "display $DISPLAY, output $DT_OUT"
}

_dt_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# dt_program_folder [--no-data]: runs the game from a program folder of the case's own,
# $DT_PROGRAM_DIR inside its output folder, so that what it writes beside itself (screenshots)
# stays there; the data package and help pages are linked in unless --no-data leaves the
# package out. (Not in a $(...): it sets the program for dt_start_game.)
dt_program_folder() {
  local dir="$DT_OUT/program"
  DT_PROGRAM_DIR=$dir
  mkdir -p "$dir"
  ln -f "$ZORBIN2_BUILD_DIR/zorbin2" "$dir/zorbin2" 2>/dev/null || cp "$ZORBIN2_BUILD_DIR/zorbin2" "$dir/zorbin2"
  ln -sfn "$ZORBIN2_BUILD_DIR/help" "$dir/help"
  [ "${1:-}" = --no-data ] || ln -sf "$ZORBIN2_BUILD_DIR/Zorbin2.data" "$dir/Zorbin2.data"
  DT_PROGRAM="$dir/zorbin2"
}

# dt_setting <key> <name> <value>: puts a value into the game's settings before it starts; key is
# relative to "Software\Zorbin 2" (empty for that key itself), e.g.
#   dt_setting Wavefiles "Wavefile 00" /missing.wav
dt_setting() {
  local file="$XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini" path="Zorbin 2" enc
  [ -n "$1" ] && path="$path\\$1"
  mkdir -p "$(dirname "$file")"
  [ -f "$file" ] || printf '[Software]\n' >"$file"
  enc=$(printf '%s\\%s' "$path" "$2" | sed -e 's/%/%25/g' -e 's/ /%20/g')
  printf '%s=%s\n' "$enc" "$3" >>"$file"
}

# dt_start_game [args...]: starts the game in the background and returns at once; its output
# goes to game.log in the output folder.
dt_start_game() {
  : "${SDL_AUDIODRIVER:=dummy}"
  export SDL_AUDIODRIVER
  "$DT_PROGRAM" "$@" >>"$DT_GAME_LOG" 2>&1 &
  DT_GAME_PID=$!
  _dt_log "started $(basename "$DT_PROGRAM") $* (pid $DT_GAME_PID)"
}

# dt_stop_game: ends the started game (if it still runs) and waits for it.
dt_stop_game() {
  [ -n "$DT_GAME_PID" ] || return 0
  kill "$DT_GAME_PID" 2>/dev/null
  wait "$DT_GAME_PID" 2>/dev/null
  DT_GAME_PID=""
}

# dt_game_running: true while the started game has not ended.
dt_game_running() { [ -n "$DT_GAME_PID" ] && kill -0 "$DT_GAME_PID" 2>/dev/null; }

# dt_wait_exit [timeout-s]: waits for the game to end and puts its exit code in DT_EXIT_CODE.
# (Not in a $(...): only this shell can collect its child.)
DT_EXIT_CODE=""
dt_wait_exit() {
  dt_wait_for "${1:-$DT_TIMEOUT}" _dt_not_running || return 1
  DT_EXIT_CODE=0
  wait "$DT_GAME_PID" 2>/dev/null || DT_EXIT_CODE=$?
  DT_GAME_PID=""
}
_dt_not_running() { ! dt_game_running; }

# --- windows ---------------------------------------------------------------------------------

# The managed windows, bottom to top, as decimal ids.
dt_stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr ',' '\n' |
    while read -r hex; do [ -n "$hex" ] && printf '%d\n' "$hex"; done
}

# dt_mapped <window-id>: true when the window is mapped and viewable.
dt_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# dt_title <window-id>: the window's title.
dt_title() { xdotool getwindowname "$1" 2>/dev/null; }

# dt_windows <title-regex>: the mapped managed windows whose title matches (bash regex, with
# its case), top of the stacking order first.
dt_windows() {
  local regex=$1 id found=1
  for id in $(dt_stacking | tac); do
    dt_mapped "$id" || continue
    if [[ "$(dt_title "$id")" =~ $regex ]]; then
      printf '%s\n' "$id"
      found=0
    fi
  done
  return $found
}

_dt_first_window() { local ids; ids=$(dt_windows "$1") || return 1; printf '%s\n' "${ids%%$'\n'*}"; }

# dt_window_type <window-id>: the window's type as the window manager sees it, in small
# letters: normal, dialog, splash, ...
dt_window_type() {
  xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*= _NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p' |
    tr 'A-Z' 'a-z'
}

# dt_window_of_type <type> <title-regex>: the topmost mapped window of that type (see
# dt_window_type) whose title matches.
dt_window_of_type() {
  local id
  for id in $(dt_windows "$2"); do
    [ "$(dt_window_type "$id")" = "$1" ] && { printf '%s\n' "$id"; return 0; }
  done
  return 1
}

# dt_main_window: the game's main window (a normal window titled "Zorbin 2..."; the splash and
# the message boxes carry the title too).
dt_main_window() { dt_window_of_type normal '^Zorbin 2( \(PAUSED\))?( - .*)?$'; }

# dt_splash: the splash window, while it is up.
dt_splash() { dt_window_of_type splash '.*'; }

# dt_message_box [title-regex]: a message box (a dialog titled "Zorbin 2" unless told otherwise),
# the topmost if several are up.
dt_message_box() { dt_window_of_type dialog "${1:-^Zorbin 2\$}"; }

# dt_wait_message_box [title-regex] [timeout-s]: waits for a message box; prints its id.
dt_wait_message_box() { dt_wait_for "${2:-$DT_TIMEOUT}" dt_message_box "${1:-^Zorbin 2\$}"; }

# dt_wait_main_window [timeout-s]: waits for the main window; prints its id.
dt_wait_main_window() { dt_wait_for "${1:-$DT_TIMEOUT}" dt_main_window; }

# dt_wait_window <title-regex> [timeout-s]: waits for a mapped window whose title matches;
# prints its id (the topmost of several).
dt_wait_window() {
  dt_wait_for "${2:-$DT_TIMEOUT}" _dt_first_window "$1"
}

# dt_wait_gone <title-regex> [timeout-s]: waits until no mapped window has that title.
dt_wait_gone() { dt_wait_for "${2:-$DT_TIMEOUT}" _dt_no_window "$1"; }
_dt_no_window() { ! dt_windows "$1" >/dev/null; }

# dt_wait_title <window-id> <title-regex> [timeout-s]: waits for the window's title to match.
dt_wait_title() { dt_wait_for "${3:-$DT_TIMEOUT}" _dt_title_is "$1" "$2"; }
_dt_title_is() { local t; t=$(dt_title "$1") || return 1; [[ "$t" =~ $2 ]]; }

# dt_client_geometry <window-id>: "x y width height" of the window's inside, without frame.
dt_client_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# dt_geometry <window-id>: "x y width height" of the window with its frame, in screen pixels.
dt_geometry() {
  local x y w h l=0 r=0 t=0 b=0 ext
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  if [ -n "$ext" ]; then IFS=, read -r l r t b <<<"$ext"; fi
  printf '%d %d %d %d\n' $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

_dt_overlap() {  # x1 y1 w1 h1 x2 y2 w2 h2
  [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}

# The mapped windows above the given one that overlap it (one per line).
dt_covering() {
  local id=$1 g above=0 w
  g=$(dt_geometry "$id") || return 1
  for w in $(dt_stacking); do
    if [ "$above" = 1 ] && dt_mapped "$w"; then
      # shellcheck disable=SC2086
      _dt_overlap $g $(dt_geometry "$w" || echo "0 0 0 0") && printf '%s\n' "$w"
    fi
    [ "$w" = "$id" ] && above=1
  done
  [ "$above" = 1 ]
}

# dt_is_top <window-id>: true when no mapped window above it in the stacking order overlaps it.
dt_is_top() {
  local covering
  dt_mapped "$1" || return 1
  covering=$(dt_covering "$1") || return 1
  [ -z "$covering" ]
}

# dt_inside_screen <window-id>: true when the window with its frame lies inside the screen's
# available area (the window manager's work area).
dt_inside_screen() {
  local x y w h ax=0 ay=0 aw=$DT_WIDTH ah=$DT_HEIGHT area
  read -r x y w h < <(dt_geometry "$1") || return 1
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  if [ -n "$area" ]; then IFS=, read -r ax ay aw ah _ <<<"$area"; fi
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ]
}

# dt_fixed_size <window-id>: true when the window tells the window manager it cannot be resized
# (its smallest and largest sizes are the same).
dt_fixed_size() {
  local hints min max
  hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)
  min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  [ -n "$min" ] && [ "$min" = "$max" ]
}

# dt_maximizable <window-id>: true when the window offers to be maximised: it asks for a maximise
# button (Motif decoration hints) or the window manager lists maximising among its actions.
dt_maximizable() {
  local motif decorations
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q '_NET_WM_ACTION_MAXIMIZE' && return 0
  motif=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$motif" ] || return 0  # no hints: every decoration
  IFS=, read -r _flags _functions decorations _ <<<"$motif"
  (( _flags & 2 )) || return 0
  (( decorations & 0x41 ))  # all decorations, or the maximise button
}

# dt_fully_visible <window-id>: true when no other window covers any of it and it lies inside
# the screen.
dt_fully_visible() { dt_is_top "$1" && dt_inside_screen "$1"; }

# dt_describe: one line per mapped managed window, top first: id, geometry, title.
dt_describe() {
  local w
  for w in $(dt_stacking | tac); do
    dt_mapped "$w" || continue
    printf '  %s [%s] "%s"\n' "$w" "$(dt_geometry "$w")" "$(dt_title "$w")"
  done
}

# dt_active: the id of the window that has the focus.
dt_active() { xdotool getactivewindow 2>/dev/null; }

# dt_is_active <window-id>: true when the window has the focus.
dt_is_active() { [ "$(dt_active)" = "$1" ]; }

# dt_activate <window-id> [timeout-s]: asks the window manager to activate the window and waits
# until it has the focus.
dt_activate() {
  local deadline
  deadline=$(_dt_deadline "${2:-10}")
  while :; do
    [ "$(dt_active)" = "$1" ] && return 0
    xdotool windowactivate "$1" >/dev/null 2>&1
    _dt_before "$deadline" || return 1
    sleep "$DT_POLL"
  done
}

# dt_other_program <title>: starts another program's window (xmessage) with that title, for
# switching away from the game; prints its window id once it is up. It ends with the case.
DT_OTHER_PIDS=()
dt_other_program() {
  xmessage -title "$1" -geometry 300x80+700+600 "$1" >/dev/null 2>&1 &
  DT_OTHER_PIDS+=($!)
  dt_wait_window "^$1\$" 20
}

# dt_reference_box <title> <text>: a message box of another program showing the text as the
# game shows its error boxes (tests/desktop/message_box.cpp); prints its window id once it is
# up. It ends with the case.
dt_reference_box() {
  "$ZORBIN2_BUILD_DIR/tests/message_box" "$1" "$2" >/dev/null 2>&1 &
  DT_OTHER_PIDS+=($!)
  dt_wait_window "^$1\$" 20
}

# --- input -----------------------------------------------------------------------------------

# dt_key <window-id> <keysym>...: activates the window and presses the keys one after another
# (real X key presses; keysyms as xdotool names them, e.g. alt+g Return Left).
dt_key() {
  local id=$1
  shift
  dt_activate "$id" || dt_fail "window $id ($(dt_title "$id")) could not be given the focus for keys $*"
  xdotool key --clearmodifiers --delay 60 "$@"
}

# dt_key_down <window-id> <keysym> / dt_key_up <keysym>: holds a key / lets it go.
dt_key_down() {
  dt_activate "$1" || dt_fail "window $1 could not be given the focus"
  xdotool keydown "$2"
}
dt_key_up() { xdotool keyup "$1"; }

# dt_type <window-id> <text>: types the text into the window.
dt_type() {
  dt_activate "$1" || dt_fail "window $1 could not be given the focus for typing"
  xdotool type --clearmodifiers --delay 60 "$2"
}

# dt_click <window-id> <x> <y> [button]: a real pointer click at (x, y) inside the window; the
# window is not activated first (the click itself must reach it).
dt_click() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || dt_fail "window $1 is gone, cannot click it"
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click "${4:-1}"
}

# dt_close_button <window-id>: clicks the close button of the window's frame (the top right
# corner of its title bar), as a user closes a window with the mouse.
dt_close_button() {
  local x y w h
  read -r x y w h < <(dt_geometry "$1") || dt_fail "window $1 is gone, cannot close it"
  xdotool mousemove --sync $((x + w - 12)) $((y + 10)) click 1
}

# dt_double_click <window-id> <x> <y>: two left clicks in quick succession.
dt_double_click() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || dt_fail "window $1 is gone, cannot click it"
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click --repeat 2 --delay 80 1
}

# dt_drop_file <window-id> <x> <y> <file>...: drags the files from a window of another program
# and drops them at (x, y) inside the window, with the real pointer (press, moves, release).
dt_drop_file() {
  local id=$1 x=$2 y=$3 source sx sy sw sh tx ty tw th i
  shift 3
  "$ZORBIN2_BUILD_DIR/tests/drag_source" "Drag source" "$@" >/dev/null 2>&1 &
  DT_OTHER_PIDS+=($!)
  source=$(dt_wait_window '^Drag source$' 20) || dt_fail "the drag source did not start"
  read -r sx sy sw sh < <(dt_client_geometry "$source")
  read -r tx ty tw th < <(dt_client_geometry "$id") || dt_fail "window $id is gone, cannot drop on it"
  xdotool mousemove --sync $((sx + sw / 2)) $((sy + sh / 2)) mousedown 1
  # The drag follows the pointer in steps, as a hand moves it.
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((sx + sw / 2 + (tx + x - sx - sw / 2) * i / 8)) $((sy + sh / 2 + (ty + y - sy - sh / 2) * i / 8))
    sleep 0.05
  done
  xdotool mouseup 1
}

# --- pixels ----------------------------------------------------------------------------------

DT_SHOTS=0

# dt_shot <name>: a screenshot of the whole screen, <output>/<name>.png; prints its path.
dt_shot() {
  local file="$DT_OUT/$1.png"
  import -window root "$file" 2>/dev/null
  printf '%s\n' "$file"
}

# dt_pixel <window-id> <x> <y>: the colour on screen at (x, y) inside the window, #rrggbb.
dt_pixel() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  import -window root -crop "1x1+$((x + $2))+$((y + $3))" -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr 'A-F' 'a-f'
}

_dt_pixel_is() {
  local got
  got=$(dt_pixel "$1" "$2" "$3") || return 1
  case $4 in
    '!'*) [ "$got" != "$(tr 'A-F' 'a-f' <<<"${4#!}")" ] ;;
    *) [ "$got" = "$(tr 'A-F' 'a-f' <<<"$4")" ] ;;
  esac
}

# dt_wait_pixel <window-id> <x> <y> <#rrggbb|!#rrggbb> [timeout-s]: waits until the pixel is
# (or, with "!", is not) that colour.
dt_wait_pixel() { dt_wait_for "${5:-$DT_TIMEOUT}" _dt_pixel_is "$1" "$2" "$3" "$4"; }

# dt_region_sum <window-id> <x> <y> <w> <h>: a checksum of what the screen shows in that part
# of the window; two looks differ when it changed.
dt_region_sum() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  import -window root -crop "${4}x${5}+$((x + $2))+$((y + $3))" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

# dt_window_sum <window-id>: the size of the window's inside and a checksum of what the screen
# shows there; two windows that show the same have the same sum.
dt_window_sum() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  printf '%sx%s %s\n' "$w" "$h" "$(dt_region_sum "$1" 0 0 "$w" "$h")"
}

# dt_wait_region_change <window-id> <x> <y> <w> <h> <old-sum> [timeout-s]: waits until that part
# of the window no longer shows what gave old-sum; prints the new sum.
dt_wait_region_change() { dt_wait_for "${7:-$DT_TIMEOUT}" _dt_region_differs "$@"; }
_dt_region_differs() {
  local now
  now=$(dt_region_sum "$1" "$2" "$3" "$4" "$5") || return 1
  [ "$now" != "$6" ] && printf '%s\n' "$now"
}

# dt_colours <window-id> <x> <y> <w> <h>: how many different colours that part of the window
# shows on screen (1 for a plain fill, hundreds for a picture).
dt_colours() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  import -window root -crop "${4}x${5}+$((x + $2))+$((y + $3))" +repage -format '%k' info:- 2>/dev/null
}

# --- the game ----------------------------------------------------------------------------

# dt_score_edge <main-window-id>: where the score bar's text ends, in pixels from the left of
# the play area. The bar stands at the top left of the play area at the start: white text
# ending in the score, so the text reaches further right as the score gains digits (0, then
# 100 and more).
dt_score_edge() {
  local x y w h box
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  box=$(import -window root -crop "250x18+$x+$((y + h - 408))" png:- 2>/dev/null |
    convert - +repage -fuzz 20% -fill black +opaque white -trim -format '%w %X' info:- 2>/dev/null) || return 1
  [[ $box =~ ^([0-9]+)\ \+([0-9]+)$ ]] || return 1
  [ "${BASH_REMATCH[1]}" -gt 1 ] || return 1
  echo $((BASH_REMATCH[1] + BASH_REMATCH[2]))
}
# dt_play_until_score <main-window-id>: steers player 1 with the arrow keys until the score has
# gone up, so a level is being played; false when it does not within 40 seconds. Only readings
# that two looks in a row agree on count (the bar is drawn anew while a level is built), and
# the score must pass the lowest of them (a new game starts again from 0).
dt_play_until_score() {
  local deadline turn low="" edge last="" n=0 keys=(Left Down Right Up)
  deadline=$(_dt_deadline 40)
  turn=$(_dt_deadline 0)
  while _dt_before "$deadline"; do
    if edge=$(dt_score_edge "$1") && [ "$edge" = "$last" ]; then
      if [ -z "$low" ] || [ "$edge" -lt "$low" ]; then low=$edge; fi
      [ "$edge" -gt $((low + 8)) ] && return 0
    fi
    last=${edge:-}
    if ! _dt_before "$turn"; then
      dt_key "$1" "${keys[n % 4]}"
      n=$((n + 1))
      turn=$(_dt_deadline 5)
    fi
    sleep "$DT_POLL"
  done
  return 1
}

# dt_level_set <file> <row>...: writes a level file whose fifty levels are all the one that the
# 17 rows of 23 cells draw: '#' a wall, '.' blank, 'o' a dot, 'r' a red ghost, '1' and '2' the
# players' starts. Only the first level is played, with 3 lives.
dt_level_set() {
  local file=$1 rows=("${@:2}") cells="" r c l
  for ((c = 0; c < 23; c++)); do
    for ((r = 0; r < 17; r++)); do
      case ${rows[r]:c:1} in
        '#') cells+='\000' ;; '.') cells+='\001' ;; o) cells+='\002' ;; r) cells+='\013' ;;
        1) cells+='\015' ;; 2) cells+='\016' ;;
      esac
    done
  done
  {
    # "ZB2", version 1.1, only the first level played, 3 lives; then the 50 levels.
    printf 'ZB2\000\001\000\001\000\000\000\000\000\003\000\000\000'
    for ((l = 0; l < 50; l++)); do printf "$cells"; done
  } >"$file"
}

# dt_pause_banner <main-window-id>: true when the play area shows the pause banner: two rows of
# its frame in the colours of its picture, not just any change where it stands.
dt_pause_banner() {
  local x y w h
  read -r x y w h < <(dt_client_geometry "$1") || return 1
  _dt_pixel_is "$1" 260 $((h - 408 + 169)) '#fffad2' && _dt_pixel_is "$1" 260 $((h - 408 + 173)) '#784206'
}

# dt_until_in_play <main-window-id>: waits until a level is played (not its box): the pause key
# shows the banner only then. The pause is lifted again with a named key (in the box the window
# coming back may lift it first), and between two looks the box goes on unpaused for a second.
dt_until_in_play() {
  local attempt shown
  for ((attempt = 0; attempt < 20; attempt++)); do
    dt_key "$1" space
    if dt_wait_title "$1" 'PAUSED' 5 >/dev/null; then
      shown=no
      dt_wait_for 2 dt_pause_banner "$1" && shown=yes
      _dt_title_unpaused "$1" || dt_key "$1" Left
      dt_wait_for 10 _dt_title_unpaused "$1" || return 1
      [ "$shown" = yes ] && return 0
    fi
    sleep 1
  done
  return 1
}
_dt_title_unpaused() { local t; t=$(dt_title "$1") && [[ ! "$t" =~ PAUSED ]]; }

# dt_new_game <main-window-id>: Game > New..., OK; waits for the game's caption.
dt_new_game() {
  local dialog
  dt_key "$1" alt+g n
  dialog=$(dt_wait_window '^New Game$' 20) || dt_fail "Game > New... did not open the new-game dialog"
  dt_key "$dialog" Return
  dt_wait_gone '^New Game$' 20 || dt_fail "OK did not close the new-game dialog"
  dt_wait_title "$1" '^Zorbin 2 - Untitled$' 20 >/dev/null || dt_fail "no game started (caption: $(dt_title "$1"))"
}

# dt_file_dialog <title-regex> <file> [timeout-s]: in the file dialog that comes up, the name
# typed into its file-name box, then Enter; false when no such dialog comes up. The file box's
# completer can swallow a key typed as its list pops up, or the Enter: an Open dialog then says
# it finds no such file, or stays as it is; its message is answered and the name typed again.
dt_file_dialog() {
  local dialog attempt answer
  dialog=$(dt_wait_window "$1" "${3:-20}") || return 1
  for attempt in 1 2 3; do
    dt_key "$dialog" ctrl+a
    dt_type "$dialog" "$2"
    dt_key "$dialog" Return
    answer=$(dt_wait_for 10 _dt_file_dialog_answered "$dialog") || continue
    [ "$answer" = closed ] && return 0
    dt_key "$answer" Return
    dt_wait_for 10 _dt_gone_id "$answer" || dt_fail "the file dialog's message stayed open"
  done
  dt_fail "the file dialog stayed open"
}
# "closed" once the file dialog has gone; else the id of a message in front of it.
_dt_file_dialog_answered() {
  dt_mapped "$1" || { echo closed; return 0; }
  local id
  for id in $(dt_stacking | tac); do
    [ "$id" = "$1" ] && return 1
    dt_mapped "$id" && [ "$(dt_window_type "$id")" = dialog ] && { echo "$id"; return 0; }
  done
  return 1
}
_dt_gone_id() { ! dt_mapped "$1"; }

# dt_save_game_as <main-window-id> <file>: Game > Save As... during play, the name typed into the
# file dialog, and waits for the file. Saving is offered only while a level is played: when
# the menu item is not there (a lost life's short introduction), the game plays on first.
dt_save_game_as() {
  local attempt
  for attempt in 1 2 3; do
    dt_play_until_score "$1" || dt_fail "the game does not play"
    dt_key "$1" alt+g a
    if dt_file_dialog '^Save' "$2" 5; then
      dt_wait_for 10 test -s "$2" && return 0
      # The file box's completer can swallow a key typed as its list pops up, so the name
      # saved to was not the one typed: the game's message about it is answered, and again.
      local box
      box=$(dt_message_box) || dt_fail "no saved game was written to $2"
      dt_key "$box" Return
      dt_wait_gone '^Zorbin 2$' 10 || dt_fail "the message after a failed save stayed open"
      continue
    fi
    xdotool key Escape  # the menu
  done
  dt_fail "Game > Save As... wrote no saved game to $2"
}

# _dt_le32 <n>: the number as four bytes, little-endian, in printf's octal escapes.
_dt_le32() { printf '\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

# dt_level_game <name> <corridor> <lives> <score>: in the program folder (dt_program_folder), a
# level set <name>.zb2 whose levels are a corridor across the middle row of the maze, and a
# one-player saved game on it, <name>.gub, with player 1's lives (beside the one in play) and
# score. The corridor is 23 cells: # wall, . floor, o dot, r red ghost, 1 and 2 the starts.
dt_level_game() {
  local dir=$DT_PROGRAM_DIR level=() levels r
  for ((r = 0; r < 17; r++)); do level[r]="#######################"; done
  level[8]=$2
  dt_level_set "$dir/$1.zb2" "${level[@]}"
  levels="$dir/$1.zb2"
  # Key byte 0; player 2 takes no part.
  {
    printf 'GUB\001\000\000\000\000'
    printf "$(_dt_le32 "$3")"'\377\377\377\377'
    printf "$(_dt_le32 "$4")"'\000\000\000\000'
    printf '\000\000\000\000\000\000\000'
    printf "\\$(printf '%03o' "${#levels}")%s" "$levels"
    head -c $((256 - 1 - ${#levels} + 9)) /dev/zero
  } >"$dir/$1.gub"
  [ "$(stat -c %s "$dir/$1.gub")" -eq 296 ] || dt_fail "the saved game $1.gub is not 296 bytes"
}

# dt_start_calm_game: starts the game on the level game "calm": one player with 3 lives on a
# level without ghosts, which, once played, goes on until the case ends. (Not in a $(...).)
dt_start_calm_game() {
  dt_program_folder
  dt_level_game calm "#.....1oooooooooooooo2#" 3 0
  dt_start_game "$DT_PROGRAM_DIR/calm.gub"
}

# dt_trap_game: the level game "trap": a red ghost three cells left of the start heads straight
# in, and the game, on its last life with 5000 points for the high-score table, ends at once.
dt_trap_game() { dt_level_game trap "#.r..1oooooooooooooo2.#" 0 5000; }

# --- the end of a case -----------------------------------------------------------------------

# dt_fail <message>: takes a screenshot, prints the message, the windows and the screenshots
# of the case, and ends the case with failure.
dt_fail() {
  local shot
  shot=$(dt_shot "failure")
  {
    echo "FAIL $DT_CASE: $*"
    echo "windows (top first):"
    dt_describe
    echo "screenshots:"
    ls -1 "$DT_OUT"/*.png 2>/dev/null | sed 's/^/  /'
    [ -s "$DT_GAME_LOG" ] && { echo "game output (last lines of $DT_GAME_LOG):"; tail -20 "$DT_GAME_LOG" | sed 's/^/  /'; }
  } >&2
  : "$shot"
  exit 1
}

DT_FAILURES=()

# dt_check_failed <message>: notes a failure of one row of a case's table, with a screenshot,
# and lets the case go on with its next row (dt_finish then fails the case).
dt_check_failed() {
  local shot
  shot=$(dt_shot "failure-$(( ${#DT_FAILURES[@]} + 1 ))")
  {
    echo "FAIL $DT_CASE: $*"
    echo "windows (top first):"
    dt_describe
    echo "screenshot: $shot"
  } >&2
  DT_FAILURES+=("$*")
  return 1
}

# dt_finish: passes the case unless dt_check_failed noted failures; then it lists them and the
# screenshots.
dt_finish() {
  [ ${#DT_FAILURES[@]} -eq 0 ] && dt_pass
  {
    echo "FAIL $DT_CASE: ${#DT_FAILURES[@]} failed:"
    printf '  %s\n' "${DT_FAILURES[@]}"
    echo "screenshots:"
    ls -1 "$DT_OUT"/*.png 2>/dev/null | sed 's/^/  /'
  } >&2
  exit 1
}

# dt_pass: the case passed.
dt_pass() {
  echo "PASS $DT_CASE"
  exit 0
}

# dt_step <text>: tells which step of the case runs now.
dt_step() { _dt_log "$*"; }
