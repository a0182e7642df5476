#!/bin/bash
# The window's own cost on an X server of its own (Xvfb, 1024x768, software OpenGL only),
# beside Debian's DOSBox showing the same program (BOUNCE.EXE, from the same sources) at the
# same 960x720: the CPU of a whole run of bounce without a key (1,387 retraces, 19.79 s, then
# the closing text until a key), the X server's CPU meanwhile, the largest resident memory,
# and the time from the start to the first picture on the screen (the median of 5).
# Usage: bench/window/window_cost_under_xvfb.sh BUILD_DIR   (e.g. build/default)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
bounce=$build/bounce/bounce
exe=$build/bounce/BOUNCE.EXE
first=$build/bench/window/first_picture
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed (apt-get install xvfb xdotool time)" >&2; exit 1; }
done

work=$(mktemp -d)
. "$(dirname "$0")/beside_dosbox.sh"
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# A fresh X server for each program measured (new_server).

# CPU ticks (user + system) of a process so far, in seconds.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / hz }' "/proc/$1/stat"; }

median_first_picture() {
  for _ in 1 2 3 4 5; do "$first" "$@" 2>/dev/null; sleep 0.5; done | sort -n | awk '{ v[NR] = $1 } END { print v[3] }'
}

# One whole run of a command whose window is titled $1; a key ends it after $2 seconds.
whole_run() {
  local title=$1 after=$2
  shift 2
  local x_before
  x_before=$(cpu_of "$xvfb")
  /usr/bin/time -o "$work/times" -f "%U %S %e %M" "$@" >"$work/out" 2>&1 &
  local runner=$!
  sleep "$after"
  local window
  window=$(xdotool search --name "$title" | head -1 || true)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" key space 2>/dev/null || true
  wait $runner || { echo "$0: $1 failed:" >&2; cat "$work/out" >&2; }
  local x_after
  x_after=$(cpu_of "$xvfb")
  read -r user system elapsed rss <"$work/times"
  awk -v u="$user" -v s="$system" -v e="$elapsed" -v m="$rss" -v x="$(echo "$x_after - $x_before" | bc)" 'BEGIN {
    printf "  CPU: user %.2f s, system %.2f s over %.2f s: %.2f %% of one core (X server: %.2f %% more)\n", u, s, e, 100 * (u + s) / e, 100 * x / e
    printf "  largest resident memory: %.0f MiB\n", m / 1024
  }'
}

new_server
echo "bounce, in its window at 960x720:"
echo "  first picture: $(median_first_picture "$bounce") ms after the start (median of 5)"
whole_run '^bounce$' 21 "$bounce"

if command -v dosbox >/dev/null && [ -f "$exe" ]; then
  new_server
  dosbox_config "$work" "$exe"
  echo "DOSBox ($(dosbox -version 2>&1 | grep -o 'version [0-9.-]*' | head -1)), BOUNCE.EXE at 960x720 (normal3x, aspect):"
  echo "  first picture: $(median_first_picture dosbox -conf "$work/dosbox.conf" -noconsole) ms after the start (its DOS prompt; median of 5)"
  whole_run 'DOSBox' 23 dosbox -conf "$work/dosbox.conf" -noconsole
fi
