#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display itself (-displayfd), so
# runs that start at the same time never meet, nor do servers whose lock files this one
# cannot see (in a chroot or another mount namespace, which still share the display sockets):
# xvfb-run -a guesses a number from the lock files and may hand its command to another
# user's server. -noreset: a server that resets when its last client leaves refuses the
# connection that comes next for a moment, and DOSBox's SDL probes the display, closes it and
# opens it again. The server goes when the command ends, whose exit status is the script's;
# 75 when no server could be had. With -t N, a run that ends with 75 (no server, or a command
# that could not reach its display and says so with 75) is made again on a new server, N
# times at most.
#   xvfb_run.sh [-t TRIES] [-s "SERVER OPTIONS"] COMMAND [ARGUMENT]...
set -euo pipefail
options="-screen 0 1280x1024x24"
tries=1
while [ $# -gt 0 ]; do
  case $1 in
    -s) options=$2 ;;
    -t) tries=$2 ;;
    *) break ;;
  esac
  shift 2
done

server=
stop_server() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; } || true
  server=
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# One server and the command on it; the command's exit status, 75 when no server came.
run_once() {
  local display_fd number status=0
  exec {display_fd}<> <(:)
  # shellcheck disable=SC2086 # the server's options are words
  Xvfb -displayfd "$display_fd" -nolisten tcp -noreset $options >/dev/null 2>&1 &
  server=$!
  if ! read -r -t 30 -u "$display_fd" number; then
    exec {display_fd}>&-
    stop_server
    echo "$0: Xvfb could not start" >&2
    return 75
  fi
  exec {display_fd}>&-
  DISPLAY=":$number" "$@" || status=$?
  stop_server
  return "$status"
}

for ((attempt = 1; ; attempt++)); do
  status=0
  run_once "$@" || status=$?
  [ "$status" -eq 75 ] && [ "$attempt" -lt "$tries" ] || exit "$status"
done
