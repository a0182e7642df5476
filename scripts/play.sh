#!/usr/bin/env bash
# Installs what playing needs and is missing, builds the two programs (preset "play", in
# build/play: no tests, benchmarks, DOS or browser build), and plays both intros in a window:
# bounce, then vector (press Escape to end vector). Where no display is available they run
# headless instead and each leaves one animated GIF of its whole run under out/.
# scripts/test.sh installs and builds everything else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
scripts/build.sh play
bin=build/play

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/bounce/bounce" "$@"
  "$bin/vector/vector" "$@"
else
  echo "No display: playing both intros headless on virtual time."
  rm -rf out/bounce out/vector out/bounce.gif out/vector.gif
  mkdir -p out
  "$bin/bounce/bounce" --headless --record out/bounce.gif --report out/bounce.json
  "$bin/vector/vector" --headless --tap esc@r1400 --record out/vector.gif --report out/vector.json
  echo "What they showed, a whole run each (vector with Escape at 20 s), as animated GIFs:"
  echo "  $(pwd)/out/bounce.gif"
  echo "  $(pwd)/out/vector.gif"
  echo "What they left behind (text screen, DAC, exit code): $(pwd)/out/bounce.json and $(pwd)/out/vector.json"
fi
