#!/bin/bash
# The time from the start to the first picture on the screen, bounce in its window beside
# Debian's DOSBox starting BOUNCE.EXE (its DOS prompt is the first thing it shows) at the
# same 960x720, in turns on one X server of their own (Xvfb, 1024x768): the medians of PAIRS
# runs each and their ratio (goal: at most 1x DOSBox).
# Usage: bench/window/first_picture_vs_dosbox.sh BUILD_DIR [PAIRS]   (e.g. build/default 11)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [PAIRS]}
pairs=${2:-11}
bounce=$build/bounce/bounce
first=$build/bench/window/first_picture
for tool in Xvfb dosbox; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed (apt-get install xvfb dosbox)" >&2; exit 1; }
done
[ -x "$first" ] || { echo "$0: $first is not built" >&2; exit 1; }

work=$(mktemp -d)
. "$(dirname "$0")/beside_dosbox.sh"
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
new_server
[ -f "$build/bounce/BOUNCE.EXE" ] || { echo "$0: $build/bounce/BOUNCE.EXE is not built" >&2; exit 1; }
dosbox_config "$work" "$build/bounce/BOUNCE.EXE"
# The settings file is the user's: a run of its own.
export XDG_CONFIG_HOME=$work/config

for _ in $(seq "$pairs"); do
  "$first" "$bounce" >>"$work/bounce" 2>/dev/null
  sleep 0.3
  "$first" dosbox -conf "$work/dosbox.conf" -noconsole >>"$work/dosbox" 2>/dev/null
  sleep 0.3
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
b=$(median "$work/bounce")
d=$(median "$work/dosbox")
echo "first picture after the start (medians of $pairs, in turns):"
echo "  bounce in its window: $b ms"
echo "  DOSBox ($(dosbox -version 2>&1 | grep -o 'version [0-9.-]*' | head -1)), its prompt: $d ms"
awk -v b="$b" -v d="$d" 'BEGIN { printf "  ratio: %.2fx DOSBox\n", b / d }'
