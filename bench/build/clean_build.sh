#!/usr/bin/env bash
# A clean build's wall time against the floor its work allows: the CPU time that the compilers
# and tools of the same build used, divided by the cores (nproc). A ratio near 1 means the
# build keeps every core busy; far above 1, a few long steps hold it up at the end.
#
#   bench/build/clean_build.sh [RUNS]   (default: 1; the default preset's configuration, with
#                                        its generator, in a fresh folder under TMPDIR)
# Every run configures and builds from nothing with one job per core. Other work on the
# machine inflates both figures; the ratio is the one to compare between machines. Below each
# run: the critical path (critical_path.awk), which the wall time cannot go under however
# many cores there are; on a quiet machine the wall time is about the larger of it and CPU /
# cores.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-1}
cores=$(nproc)
work=$(mktemp -d --tmpdir clean-build-XXXXXX)
trap 'rm -rf "$work"' EXIT

for run in $(seq "$runs"); do
  rm -rf "$work/build"
  cmake -S . -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # bash's own `times` adds up the CPU time of every finished child: read it before and after.
  times >"$work/before"
  start=$(date +%s.%N)
  cmake --build "$work/build" -j "$cores" >"$work/build.log" 2>&1 ||
    { tail -20 "$work/build.log" >&2; echo "clean_build: the build failed" >&2; exit 1; }
  end=$(date +%s.%N)
  times >"$work/after"
  read -r user_before sys_before < <(sed -n 2p "$work/before")
  read -r user_after sys_after < <(sed -n 2p "$work/after")
  steps=$(grep -c '^\[' "$work/build.log" || true)
  awk -v start="$start" -v end="$end" -v cores="$cores" -v run="$run" -v steps="$steps" \
      -v ub="$user_before" -v sb="$sys_before" -v ua="$user_after" -v sa="$sys_after" '
    function seconds(t,   m) {  # bash prints "1m2.345s"
      m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t)
      return m * 60 + t
    }
    BEGIN {
      wall = end - start
      cpu = seconds(ua) + seconds(sa) - seconds(ub) - seconds(sb)
      floor = cpu / cores
      printf "run %d: %d steps, wall %.1f s, CPU %.1f s / %d cores = %.1f s, ratio %.2f\n",
             run, steps, wall, cpu, cores, floor, wall / floor
    }'
  ninja -C "$work/build" -t graph all 2>/dev/null |
    awk -v min_s=0.5 -f bench/build/critical_path.awk "$work/build/.ninja_log" -
done
