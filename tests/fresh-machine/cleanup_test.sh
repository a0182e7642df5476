#!/usr/bin/env bash
# scripts/fresh-machine-check.sh leaves nothing behind, no mount, no folder, no process, when
# it is interrupted while debootstrap runs (Ctrl+C), when it is stopped while a Quick start
# command runs inside the system with everything mounted (SIGTERM), and when a Quick start
# command fails. Each case runs the check on a small repository of its own whose Quick start
# says what to do. Needs what the check needs (root, Debian's archive); about 2 minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=SCRIPTDIR/../support/temp_folder.sh
. "$here/tests/support/temp_folder.sh" fresh-machine-cleanup-test
passed=0
failed=0

# A repository whose README's Quick start holds the two given commands.
make_repository() {
  local repo="$test_folder/repo-$1"
  mkdir -p "$repo/scripts"
  cp "$here/scripts/install-deps.sh" "$repo/scripts/"
  # shellcheck disable=SC2016
  printf '# test\n\n## Quick start\n\n```sh\n%s\n%s\n```\n' "$2" "$3" >"$repo/README.md"
  git -C "$repo" init -q
  git -C "$repo" add -A
  git -C "$repo" -c user.name=test -c user.email=test@example.invalid commit -q -m test
  echo "$repo"
}

# Waits until a path matching the pattern exists, for two minutes at most.
wait_for() {
  local until=$((SECONDS + 120))
  while [ $SECONDS -lt $until ]; do
    compgen -G "$1" >/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# Passes when the check's exit status is the expected one and it left nothing.
expect() {
  local case="$1" want="$2" got="$3" left=""
  [ "$got" -eq "$want" ] || left+=" exit status $got, not $want;"
  grep -qF "$test_folder/" /proc/self/mountinfo && left+=" mounts: $(grep -F "$test_folder/" /proc/self/mountinfo);"
  [ -z "$(ls -A "$test_folder/tmp")" ] || left+=" files: $(ls -A "$test_folder/tmp");"
  for pid in /proc/[0-9]*; do
    case "$(readlink "$pid/root" 2>/dev/null)" in
      "$test_folder"/*) left+=" process ${pid#/proc/};" ;;
    esac
  done
  if [ -z "$left" ]; then
    echo "PASS: $case"
    passed=$((passed + 1))
  else
    echo "FAIL: $case:$left"
    failed=$((failed + 1))
  fi
}

check() {
  mkdir -p "$test_folder/tmp"
  TMPDIR="$test_folder/tmp" env --default-signal=INT,TERM "$here/scripts/fresh-machine-check.sh" "$@" \
    >"$test_folder/check.log" 2>&1 &
  check_pid=$!
}

status=0
repo="$(make_repository quick 'true' 'true')"
check "$repo"
if wait_for "$test_folder/tmp/fresh-machine-check-*/root/debootstrap"; then
  kill -INT "$check_pid"
fi
wait "$check_pid" || status=$?
expect "interrupted (SIGINT) while debootstrap runs" 130 "$status"

status=0
repo="$(make_repository stopped 'touch /root/started && sleep 300' 'true')"
check "$repo"
if wait_for "$test_folder/tmp/fresh-machine-check-*/root/root/started"; then
  kill -TERM "$check_pid"
fi
wait "$check_pid" || status=$?
expect "stopped (SIGTERM) while a Quick start command runs" 143 "$status"

status=0
repo="$(make_repository failing 'exit 3' 'true')"
check "$repo"
wait "$check_pid" || status=$?
grep -q "FAILED (exit 3)" "$test_folder/check.log" || status=99
expect "a Quick start command fails" 1 "$status"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
