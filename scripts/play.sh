#!/usr/bin/env bash
# Installs what is missing, builds, and plays both intros in a window: bounce, then vector
# (press Escape to end vector). Where no display is available they run headless instead and
# their pictures are kept under out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
bin=build/default

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/bounce/bounce" "$@"
  "$bin/vector/vector" "$@"
else
  echo "No display: playing both intros headless on virtual time."
  rm -rf out/bounce out/vector
  mkdir -p out
  "$bin/bounce/bounce" --headless --capture out/bounce --report out/bounce.json
  "$bin/vector/vector" --headless --tap esc@r1400 --capture out/vector --report out/vector.json
  echo "What they showed, one PNG per retrace at 70.086 Hz: $(pwd)/out/bounce and $(pwd)/out/vector"
  echo "What they left behind (text screen, DAC, exit code): $(pwd)/out/bounce.json and $(pwd)/out/vector.json"
fi
