#!/usr/bin/env bash
# The speed the DOS executables need: the smallest DOSBox `cycles=fixed N` at which each one
# still draws one frame per retrace over a whole run (no retrace missed), found with the
# speed builds BOUNCEM.EXE and VECTORM.EXE (bounce runs to its end without a key, vector ends
# itself after 700 frames). DOSBox's cycles are emulated instructions per millisecond, so N
# cycles are about N / 1000 million instructions per second.
#
#   bench/dos/min_cycles.sh [BUILD_DIR [bounce|vector]...]   (default: build/default, both)
# A coarse sweep in steps of 2,000, then steps of 250 below the first speed that held; the
# runs of a sweep go in parallel (each takes the run's real time: about 20 s). With both
# programs measured, the last line gives vector's speed as a multiple of bounce's.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(bounce vector)
run=tests/dos/dosbox_run.sh
jobs=${JOBS:-6}
work=$(mktemp -d --tmpdir min-cycles-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Runs EXE at every given speed, at most $jobs at once; prints "N missed" lines.
sweep() {
  local exe=$1
  shift
  local pids=()
  for cycles in "$@"; do
    mkdir -p "$work/$cycles"
    cp "$exe" "$work/$cycles/"
    "$run" "$work/$cycles" "$cycles" 180 "$(basename "$exe")" >/dev/null 2>&1 &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}" || true
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  for cycles in "$@"; do
    local missed=unknown
    [ -f "$work/$cycles/SPEED.TXT" ] && missed=$(awk '{print $4}' "$work/$cycles/SPEED.TXT")
    echo "$cycles $missed"
    rm -rf "${work:?}/$cycles"
  done
}

# The smallest speed of the list at which no retrace was missed, with every faster one
# holding too.
smallest() {
  sort -n | awk '$2 == "0" { if (!found) { first = $1; found = 1 } next } { found = 0 } END { if (first) print first }'
}

declare -A needed
for program in "${programs[@]}"; do
  exe="$build/$program/${program^^}M.EXE"
  [ -f "$exe" ] || { echo "min_cycles: $exe is missing (build the default preset)" >&2; exit 1; }
  coarse=$(sweep "$exe" $(seq 2000 2000 30000) | smallest)
  [ -n "$coarse" ] || { echo "$(basename "$exe"): misses retraces even at 30,000 cycles"; continue; }
  fine=$(sweep "$exe" $(seq $((coarse - 1750)) 250 "$coarse") | smallest)
  needed[$program]=${fine:-$coarse}
  echo "$(basename "$exe"): one frame per retrace from cycles=fixed ${needed[$program]} on"
done
if [ -n "${needed[bounce]:-}" ] && [ -n "${needed[vector]:-}" ]; then
  awk -v v="${needed[vector]}" -v b="${needed[bounce]}" \
    'BEGIN { printf "vector needs %.2fx the cycles of bounce (%d against %d)\n", v / b, v, b }'
fi
