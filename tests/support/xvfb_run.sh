#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display itself (-displayfd), so
# runs that start at the same time never meet, nor do servers whose lock files this one
# cannot see (in a chroot or another mount namespace, which still share the display sockets):
# xvfb-run -a guesses a number from the lock files and may hand its command to another
# user's server. -noreset: a server that resets when its last client leaves refuses the
# connection that comes next for a moment, and DOSBox's SDL probes the display, closes it and
# opens it again. The server goes when the command ends, whose exit status is the script's;
# 75 when no server could be started.
#   xvfb_run.sh [-s "SERVER OPTIONS"] COMMAND [ARGUMENT]...
set -euo pipefail
options="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
  options=$2
  shift 2
fi
exec {display_fd}<> <(:)
# shellcheck disable=SC2086 # the server's options are words
Xvfb -displayfd "$display_fd" -nolisten tcp -noreset $options >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
if ! read -r -t 30 -u "$display_fd" number; then
  echo "$0: Xvfb could not start" >&2
  exit 75
fi
exec {display_fd}>&-
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
