#!/usr/bin/env bash
# Makes the pictures that README.md shows, under docs/: a screenshot and an animated GIF of
# each intro, by the programs' own --screenshot and --record, headless on virtual time (a
# few seconds in all), and a screenshot of the browser page (the web preset's build, in
# chromium). Run it after changing what an intro shows and commit docs/ with it.
# The GIFs keep every third retrace's picture (bounce) and every second (vector, Escape at
# ten seconds) so that each stays near 3 MB.
#   scripts/make-docs.sh             builds the default preset and uses it
#   scripts/make-docs.sh BUILD_DIR   uses the programs already built in BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
source="$(pwd)"
if [ $# -ge 1 ]; then
  bin="$(cd "$1" && pwd)"
else
  log="$(mktemp)"
  scripts/build.sh default >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 1; }
  rm -f "$log"
  bin="$(pwd)/build/default"
fi
docs="$(pwd)/docs"
mkdir -p "$docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/bounce/bounce" --headless --screenshot r400 >/dev/null 2>&1
mv bounce-0001.png "$docs/bounce.png"
"$bin/vector/vector" --headless --tap esc@r700 --screenshot r500 >/dev/null 2>&1
mv vector-0001.png "$docs/vector.png"

"$bin/bounce/bounce" --headless --record-every 3 --record "$docs/bounce.gif" >/dev/null
"$bin/vector/vector" --headless --tap esc@r700 --record-every 2 --record "$docs/vector.gif" >/dev/null
log="$(mktemp)"
(cd "$source" && scripts/build.sh web) >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 1; }
rm -f "$log"
INTROS_PAGE="$source/build/web/index.html" node "$source/tests/web/browser_test.mjs" \
  screenshot "$docs/web_page.png" >/dev/null
ls -l "$docs"
