#!/usr/bin/env bash
# The test suite on a machine that several runs and users share. After scripts/test.sh has
# built its presets (build/default, build/web): two runs at once on those builds pass and
# leave nothing, neither in the temporary folder nor in the work tree; then another user
# (nobody) passes the suite in the same temporary folder, on those builds where they may
# read them, and with a clone and build of their own (scripts/test.sh). The second user needs
# root (runuser); without it that part is left out.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
presets=()
for preset in default web; do
  [ -f "$repo/build/$preset/CTestTestfile.cmake" ] && presets+=("$preset")
done
[ ${#presets[@]} -gt 0 ] || { echo "$0: no build to test: run scripts/test.sh first" >&2; exit 1; }
# shellcheck source=SCRIPTDIR/../support/temp_folder.sh
. "$repo/tests/support/temp_folder.sh" shared-machine-test
chmod 755 "$test_folder"
shared_tmp="$test_folder/tmp"  # the runs' temporary folder, shared by all as /tmp is
mkdir -m 1777 "$shared_tmp"
passed=0
failed=0

# A run's log less the lines of tests that started or passed.
show() { grep -v '^ *Start \| Passed ' "$@" || true; }

result() {
  if [ "$2" -eq 0 ]; then
    echo "PASS: $1"
    passed=$((passed + 1))
  else
    echo "FAIL: $1"
    failed=$((failed + 1))
  fi
}

# What a run may have left: files in the temporary folder, and files in the work tree that
# were not there before (build/ aside).
left_behind() {
  ls -A "$shared_tmp"
  if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$repo" status --porcelain --ignored --untracked-files=all |
      { grep -v ' build/' || true; } | sort | comm -13 "$test_folder/tree-before" -
  fi
}
git -C "$repo" status --porcelain --ignored --untracked-files=all 2>/dev/null | grep -v ' build/' |
  sort >"$test_folder/tree-before" || true

jobs=$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))
status=0
runs=()
for run in 1 2; do
  (
    cd "$repo"
    for preset in "${presets[@]}"; do
      TMPDIR="$shared_tmp" ctest --preset "$preset" --parallel "$jobs" || exit 1
    done
  ) >"$test_folder/run-$run.log" 2>&1 &
  runs+=($!)
done
for pid in "${runs[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || show "$test_folder"/run-*.log
result "two runs at once on the same builds (${presets[*]})" "$status"
leftovers="$(left_behind)"
[ -z "$leftovers" ] || echo "left behind: $leftovers"
result "the runs left nothing behind" "$([ -z "$leftovers" ] && echo 0 || echo 1)"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the run as another user is left out"
else
  home="$test_folder/home"
  mkdir "$home"
  chown nobody: "$home"
  as_nobody() {
    runuser -u nobody -- env -i HOME="$home" PATH="$PATH" TMPDIR="$shared_tmp" \
      CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" \
      CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" bash -c "$1" >"$test_folder/$2.log" 2>&1
  }
  if runuser -u nobody -- test -r "$repo/build/${presets[0]}/CTestTestfile.cmake"; then
    # ctest keeps its logs in the folder it runs in: one of the user's own names the builds.
    status=0
    as_nobody "mkdir ~/run && cd ~/run && printf 'subdirs(\"$repo/build/%s\")\n' ${presets[*]} \
      >CTestTestfile.cmake && ctest" nobody-same-build || status=$?
    [ "$status" -eq 0 ] || show "$test_folder/nobody-same-build.log"
    result "another user on the same builds" "$status"
  else
    echo "nobody may not read $repo/build: the run on the same builds is left out"
  fi
  git clone -q --no-hardlinks "$repo" "$home/bbs-intros"
  chown -R nobody: "$home/bbs-intros"
  status=0
  as_nobody "cd ~/bbs-intros && scripts/test.sh" nobody-own-clone || status=$?
  [ "$status" -eq 0 ] || show "$test_folder/nobody-own-clone.log"
  result "another user with a clone and build of their own (scripts/test.sh)" "$status"
  leftovers="$(ls -A "$shared_tmp")"
  [ -z "$leftovers" ] || echo "left behind: $leftovers"
  result "the other user's runs left nothing behind" "$([ -z "$leftovers" ] && echo 0 || echo 1)"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
