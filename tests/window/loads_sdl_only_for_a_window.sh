#!/usr/bin/env bash
# SDL and the libraries it pulls in are loaded only with the window: --help, --version, a
# headless run and a recording never map them; a windowed run loads the window module, which
# says in one line when it cannot open a window.
#   loads_sdl_only_for_a_window.sh BOUNCE
set -euo pipefail
bounce=$1
here=$(dirname "$0")
. "$here/../support/temp_folder.sh" loads-sdl
cd "$test_folder"
status=0

# The shared objects a command maps, as the dynamic loader tells of them.
mapped() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u || true; }

for command in "--help" "--version" "--headless --stop r3" \
  "--headless --stop r3 --record run.gif --capture frames --report run.json"; do
  mkdir -p frames
  # shellcheck disable=SC2086 # the options are words
  if mapped "$bounce" $command | grep -q -i 'sdl\|window\.so'; then
    echo "FAIL: bounce $command maps SDL or the window module" >&2
    status=1
  fi
done

# A windowed run loads the module, and SDL with it, and says in one line why no window opens.
output=$(DISPLAY=:none WAYLAND_DISPLAY= LD_DEBUG=files "$bounce" 2>&1 >/dev/null) && {
  echo "FAIL: a window without a display did not fail" >&2
  status=1
}
grep -q 'file=.*window\.so' <<<"$output" || { echo "FAIL: no window module loaded" >&2; status=1; }
grep -q 'file=.*libSDL2' <<<"$output" || { echo "FAIL: the module did not load SDL" >&2; status=1; }
message=$(grep -v '^ *[0-9]*:' <<<"$output" || true)
if [ "$(wc -l <<<"$message")" != 1 ] || ! grep -q "^bounce: cannot open a window: no display at DISPLAY=':none'" <<<"$message"; then
  echo "FAIL: not one line about the display: $message" >&2
  status=1
fi
exit $status
