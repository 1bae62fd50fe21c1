#!/usr/bin/env bash
# Measures the CPU that the whole program (every thread) uses while it plays level 1 under Xvfb
# with openbox, the Gubman steered by scripted arrow keys, next to paint_anchor (a bare Qt
# widget repainting six 28 by 28 rectangles from a persistent RGB32 image every 30 ms) built
# from the same tree and running at the same time. Both are read from the processes' own CPU
# time (/proc/PID/task/*/schedstat), not from wall time. Prints each round, then the median
# ratio and its spread. A picture of the game at the end of each round is kept in
# BUILD/bench/play_cpu_roundN.png.
#
#   bench/play_cpu.sh [BUILD folder, default build-bench] [seconds, default 20] [rounds, default 3]
#
# Needs Xvfb, openbox and xdotool (apt-get install xvfb openbox xdotool imagemagick) and a
# Release build without sanitizers, for example:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBIN2_TESTS=OFF
#   cmake --build build-bench
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$top/build-bench}" && pwd)"
seconds="${2:-20}"
rounds="${3:-3}"
game="$build/zorbin2"
anchor="$build/bench/paint_anchor"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "play_cpu: $tool is missing" >&2; exit 1; }
done
for prog in "$game" "$anchor"; do
  [ -x "$prog" ] || { echo "play_cpu: $prog is not built" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "play_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset QT_QPA_PLATFORM
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# Nanoseconds on a CPU of every thread of the process, "tid ns name" per line.
threads() {
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0) $(tr ' ' _ <"$t/comm" 2>/dev/null || echo gone)"
  done
}
# The CPU time between two snapshots: threads in both count their difference, new ones all.
cpu_between() { awk 'NR == FNR { before[$1] = $2; next } { used += $2 - ($1 in before ? before[$1] : 0) } END { print used }' "$1" "$2"; }
# The same by thread name, as percentages of one core over the given nanoseconds.
cpu_by_thread() {
  awk -v w="$3" 'NR == FNR { before[$1] = $2; next } { used[$3] += $2 - ($1 in before ? before[$1] : 0) }
    END { for (n in used) if (used[n] > w / 10000) printf " %s %.2f%%", n, 100 * used[n] / w }' "$1" "$2"
}
now_ns() { date +%s%N; }

window_of() {  # pid, title pattern
  for _ in $(seq 100); do
    w="$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

results=()
for round in $(seq "$rounds"); do
  rm -rf "$XDG_CONFIG_HOME"
  "$anchor" >"$work/anchor.log" 2>&1 &
  anchor_pid=$!
  pids+=("$anchor_pid")
  side="$(window_of "$anchor_pid" "paint anchor")" || { echo "play_cpu: no anchor window" >&2; exit 1; }
  xdotool windowmove "$side" 680 100  # beside the game, neither covering the other
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  window_of "$game_pid" '^Zorbin 2$' >/dev/null || { echo "play_cpu: no game window" >&2; exit 1; }
  sleep 1  # the splash, of the same title, is gone by now
  main="$(window_of "$game_pid" '^Zorbin 2$')" || { echo "play_cpu: no game window" >&2; exit 1; }
  xdotool windowmove "$main" 40 100
  # Game, New..., and OK in the new-game dialog.
  xdotool windowactivate --sync "$main" key alt+g
  sleep 0.3
  xdotool key n
  window_of "$game_pid" '^New Game$' >/dev/null || { echo "play_cpu: no new-game dialog" >&2; exit 1; }
  xdotool key Return
  window_of "$game_pid" 'Untitled' >/dev/null || { echo "play_cpu: the game did not start" >&2; exit 1; }
  sleep 3  # the level box opens and closes

  threads "$game_pid" >"$work/game0"
  threads "$anchor_pid" >"$work/anchor0"
  t0="$(now_ns)"
  keys=(Left Up Right Down Left Down Right Up)
  end=$(( $(date +%s) + seconds ))
  k=0
  while [ "$(date +%s)" -lt "$end" ]; do
    xdotool key "${keys[k % ${#keys[@]}]}"
    k=$((k + 1))
    sleep 0.7
  done
  threads "$game_pid" >"$work/game1"
  threads "$anchor_pid" >"$work/anchor1"
  t1="$(now_ns)"
  if command -v import >/dev/null; then import -window root "$build/bench/play_cpu_round$round.png" 2>/dev/null || true; fi
  title="$(xdotool getwindowname "$main" 2>/dev/null || true)"
  kill "$game_pid" "$anchor_pid" 2>/dev/null || true
  wait "$game_pid" "$anchor_pid" 2>/dev/null || true

  g="$(cpu_between "$work/game0" "$work/game1")"
  a="$(cpu_between "$work/anchor0" "$work/anchor1")"
  line="$(awk -v g="$g" -v a="$a" -v w="$((t1 - t0))" -v r="$round" -v t="$title" 'BEGIN {
    printf "round %d (%.1f s, \"%s\"): game %.2f%% of one core, anchor %.2f%%, ratio %.2f\n", r, w / 1e9, t, 100 * g / w, 100 * a / w, g / a }')"
  echo "$line"
  echo "  game by thread:$(cpu_by_thread "$work/game0" "$work/game1" "$((t1 - t0))")"
  echo "  anchor by thread:$(cpu_by_thread "$work/anchor0" "$work/anchor1" "$((t1 - t0))")"
  results+=("$(awk -v g="$g" -v a="$a" 'BEGIN { printf "%.4f", g / a }')")
done

printf '%s\n' "${results[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  printf "whole program while playing: median %.2f x the bare-widget anchor (rounds %.2f to %.2f)\n", r[int((NR + 1) / 2)], r[1], r[NR] }'
