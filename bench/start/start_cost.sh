#!/bin/bash
# What bounce costs where no window is asked for, beside the same bounce built without any
# window support (bounce_without_window), in the same run: the start (--help, goal: at most
# 1.5x the build without a window) and a whole headless run's CPU time (goal: at most 4 ms).
# Usage: bench/start/start_cost.sh BUILD_DIR   (e.g. build/default)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
bounce=$build/bounce/bounce
plain=$build/bench/start/bounce_without_window
cost=$build/bench/start/run_cost
for file in "$bounce" "$plain" "$cost"; do
  [ -x "$file" ] || { echo "$0: $file is not built" >&2; exit 1; }
done

echo "libraries mapped: bounce $(ldd "$bounce" | wc -l), without a window $(ldd "$plain" | wc -l)"
echo "--help, bounce beside bounce without a window:"
"$cost" 400 "$bounce --help" "$plain --help"
echo "a whole headless run (1,388 retraces):"
"$cost" 100 "$bounce --headless" "$plain --headless"
