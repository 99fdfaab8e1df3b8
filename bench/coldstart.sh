#!/usr/bin/env bash
# Cold start to the first presented frame (each program logs "first frame presented"), under Xvfb: the game (`capshot --frames 1`, windowed)
# against a minimal SDL2 program presenting one frame (bench/coldstart/MinimalPresent.cpp), each a new
# process, run in turns. The game's data folder is kept from one warm-up run, as a player's is.
# usage: bench/coldstart.sh BUILD_DIR [RUNS] [MINIMAL_PROGRAM]   -> one line a run, then min and median
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; runs=${2:-10}; minimal=${3:-$build/bench/capshot_minimal_present}
data=$(mktemp -d)
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
sleep 0.3
# Seconds from the start of the process to its "first frame presented" line.
seconds() {
  local start=$EPOCHREALTIME mark="" line
  while IFS= read -r line; do
    [[ -z $mark && $line == *"first frame presented"* ]] && mark=$EPOCHREALTIME
  done < <("$@" 2>&1 >/dev/null)
  [ -n "$mark" ] || { echo "no presented frame from: $*" >&2; mark=$EPOCHREALTIME; }
  awk -v a="$start" -v b="$mark" 'BEGIN {printf "%.4f", b - a}'
}
game=("$build/capshot" --frames 1 --data-dir "$data")
seconds "${game[@]}" >/dev/null  # the warm-up: first-run set-up and the art cache
ratios=()
for _ in $(seq "$runs"); do
  floor=$(seconds "$minimal")
  start=$(seconds "${game[@]}")
  ratio=$(awk -v g="$start" -v f="$floor" 'BEGIN {printf "%.2f", g / f}')
  ratios+=("$ratio")
  echo "run: game $start s, minimal $floor s, ratio $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "cold start: min %.2fx median %.2fx (%d runs)\n", v[1], m, NR}'
