# shellcheck shell=bash
# Sourced by a test written in shell: makes the test's own folder for the files it writes,
# under the temporary folder (TMPDIR, or /tmp) with a name no other run can take, as
# $test_folder, and removes it when the shell exits (never across a mount point).
#   . tests/support/temp_folder.sh LABEL
test_folder="$(mktemp -d --tmpdir "${1:-test}-XXXXXX")"
trap 'rm -rf --one-file-system "$test_folder"' EXIT
