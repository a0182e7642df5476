#!/usr/bin/env bash
# One check of a DOS test build in DOSBox against the native headless run of the same key
# script: every retrace's hash of the picture (or text screen) and DAC, the text screen and
# cursor at exit, and the exit code must be equal.
#
#   dosbox_check.sh REFERENCE TEST.EXE [KEY@WHEN]...
# REFERENCE is the native side (dos_reference_<program>). The native run is made twice: once
# before DOSBox for the key bytes and the start screen that the DOS run takes, once after it
# with the ROM font that DOSBox's BIOS gave, so that both sides draw the same glyphs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
reference=$1
exe=$2
shift 2
. "$here/../support/temp_folder.sh" dosbox-check
dos="$test_folder/dos"
native="$test_folder/native"
mkdir -p "$dos" "$native"

"$reference" "$native" "$@"
cp "$exe" "$native/KEYS.TXT" "$native/START.BIN" "$dos/"
name=$(basename "$exe")
dos_exit=$("$here/dosbox_run.sh" "$dos" max 120 "$name")
"$reference" "$native" --font "$dos/FONT.BIN" "$@"

status=0
native_exit=$(tr -d '\r\n ' <"$native/EXIT.TXT")
if [ "$dos_exit" != "$native_exit" ]; then
  echo "exit code: DOS $dos_exit, native $native_exit"
  status=1
fi
dos_count=$(wc -l <"$dos/HASHES.TXT")
native_count=$(wc -l <"$native/HASHES.TXT")
if ! cmp -s "$dos/HASHES.TXT" "$native/HASHES.TXT"; then
  first=$(diff <(cat -n "$dos/HASHES.TXT") <(cat -n "$native/HASHES.TXT") | awk '/^[<>]/ {print $2; exit}')
  echo "retraces: DOS $dos_count, native $native_count; the pictures differ first at retrace $first"
  status=1
fi
if ! cmp -s "$dos/SCREEN.BIN" "$native/SCREEN.BIN"; then
  echo "the text screens at exit differ"
  status=1
fi
[ $status -eq 0 ] && echo "$name: $dos_count retraces, the text screen and exit code $dos_exit as native"
exit $status
