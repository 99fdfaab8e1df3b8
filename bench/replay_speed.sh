#!/usr/bin/env bash
# Simulated time against wall time of a headless command-line replay of level 1 to its result
# (docs/scripts/level1_pass.txt, 240 frames of 1/60 s). Start-up and shut-down are taken out by
# timing the same command with no frames beside it.
# usage: bench/replay_speed.sh BUILD_DIR [RUNS] [extra capshot args...]   -> one line a run, then min and median
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; runs=${2:-5}; shift $(( $# >= 2 ? 2 : 1 ))
frames=240
wall() {
  local data start end
  data=$(mktemp -d)
  start=$(date +%s.%N)
  "$build/capshot" --headless --script docs/scripts/level1_pass.txt --data-dir "$data" --frames "$1" "${@:2}" \
    >/dev/null 2>&1
  end=$(date +%s.%N)
  rm -rf "$data"
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}'
}
ratios=()
for _ in $(seq "$runs"); do
  empty=$(wall 0 "$@")
  full=$(wall "$frames" "$@")
  ratio=$(awk -v f="$frames" -v e="$empty" -v w="$full" 'BEGIN {d = w - e; if (d < 0.001) d = 0.001; printf "%.1f", f / 60 / d}')
  ratios+=("$ratio")
  echo "run: $frames frames ($(awk -v f=$frames 'BEGIN {printf "%.2f", f / 60}') s simulated): wall $full s, start and end alone $empty s, ratio $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "replay speed: min %.1fx median %.1fx (%d runs)\n", v[1], m, NR}'
