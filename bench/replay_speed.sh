#!/usr/bin/env bash
# Simulated time against wall time of a headless command-line replay of level 1 to its result
# (docs/scripts/level1_pass.txt, 700 frames of 1/60 s: splash, home, Play, the level to its result, drawing the screenshot's frame), from the
# runner's own "N frames (S s simulated) in W s" line (the frame loop alone) and against the whole
# process's wall time (start-up, shut-down and the PNG file too). Each run has a fresh data folder;
# "cold" ones start with no art cache, "warm" ones with the art cache a first run left (as every run
# after a player's first has).
# usage: bench/replay_speed.sh BUILD_DIR [RUNS] [extra capshot args...]   -> one line a run, then min and median
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; runs=${2:-10}; shift $(( $# >= 2 ? 2 : 1 ))
primed=$(mktemp -d)
trap 'rm -rf "$primed"' EXIT
run() {  # run ART_CACHE_FROM_FOLDER_OR_EMPTY -> loop ratio, loop wall, process ratio, process wall
  local data line start end
  data=$(mktemp -d)
  if [ -n "$1" ] && [ -d "$1/cache" ]; then cp -r "$1/cache" "$data/"; fi
  start=$EPOCHREALTIME
  "$build/capshot" --headless --script docs/scripts/level1_pass.txt --frames 700 --data-dir "$data" \
    --screenshot "$data/shot.png" "${@:2}" >"$data/log.txt" 2>&1 || true
  end=$EPOCHREALTIME
  line=$(grep -E "frames \(.* s simulated\) in" "$data/log.txt" | tail -1)
  rm -rf "$data"
  [ -n "$line" ] || { echo "no timing line from $build/capshot" >&2; exit 1; }
  echo "$line" | sed -E 's/.*\(([0-9.]+) s simulated\) in ([0-9.]+) s.*/\1 \2/' |
    awk -v p="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')" \
      '{d = $2 < 1e-6 ? 1e-6 : $2; printf "%.1f %s %.1f %s\n", $1 / d, $2, $1 / p, p}'
}
summary() {  # name what ratios...
  local name=$1 what=$2; shift 2
  printf '%s\n' "$@" | sort -g | awk -v n="$name" -v w="$what" '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "replay speed, %s art cache, %s: min %.1fx median %.1fx (%d runs)\n", n, w, v[1], m, NR}'
}
"$build/capshot" --headless --frames 700 --script docs/scripts/level1_pass.txt --data-dir "$primed" \
  --screenshot "$primed/shot.png" "$@" >/dev/null 2>&1
for mode in cold warm; do
  ratios=(); processRatios=()
  for _ in $(seq "$runs"); do
    from=""; [ "$mode" = warm ] && from=$primed
    read -r ratio wall processRatio processWall < <(run "$from" "$@")
    ratios+=("$ratio"); processRatios+=("$processRatio")
    echo "run ($mode): 700 frames in $wall s, ratio $ratio; whole process $processWall s, ratio $processRatio"
  done
  summary "$mode" "frame loop" "${ratios[@]}"
  summary "$mode" "whole process" "${processRatios[@]}"
done
