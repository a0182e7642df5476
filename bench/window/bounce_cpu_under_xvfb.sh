#!/bin/bash
# Whole-process CPU time of one full run of bounce in a window on Xvfb: the 1,387 retraces of
# a run without a key (19.79 s), then a key to close the closing text screen.
# Usage: bench/window/bounce_cpu_under_xvfb.sh path/to/bounce
set -euo pipefail
bounce=${1:?usage: $0 path/to/bounce}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed (apt-get install xvfb xdotool)" >&2; exit 1; }
done

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
read -r -u "$fd" number
export DISPLAY=:$number

times=$(mktemp)
/usr/bin/time -o "$times" -f "%U %S %e" "$bounce" >/dev/null &
runner=$!
sleep 21
window=$(xdotool search --name '^bounce$' | head -1)
xdotool windowfocus --sync "$window" key space
wait $runner
read -r user system elapsed <"$times"
rm -f "$times"
awk -v u="$user" -v s="$system" -v e="$elapsed" 'BEGIN {
  printf "user %.2f s, system %.2f s over %.2f s: %.1f %% of one core\n", u, s, e, 100 * (u + s) / e
}'
