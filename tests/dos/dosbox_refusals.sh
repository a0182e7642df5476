#!/usr/bin/env bash
# What the DOS executables do on a machine or in memory they cannot run in: one line on the
# console and a documented exit code, in DOSBox.
#   - no VGA (DOSBox as an EGA): "This program needs a VGA.", exit code 253;
#   - too little memory for vector's two 64,000-byte blocks (HOGMEM.COM keeps 520 KB first):
#     "Runtime error 203 at 0000:OOOO." (the caller's offset in the code), exit code 203.
#
#   dosbox_refusals.sh BOUNCE.EXE VECTOR.EXE HOGMEM.COM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/temp_folder.sh" dosbox-refusals
status=0

expect() {  # NAME CODE PATTERN FOLDER
  local code
  code=$(tr -d '\r\n ' <"$4/EXIT.TXT")
  if [ "$code" != "$2" ] || ! tr -d '\r' <"$4/OUT.TXT" | grep -Eqx "$3"; then
    echo "$1: exit code $code, said: $(tr -d '\r' <"$4/OUT.TXT")"
    status=1
  fi
}

mkdir "$test_folder/ega" "$test_folder/memory"
cp "$1" "$test_folder/ega/"
cp "$2" "$3" "$test_folder/memory/"
# One after the other: a failed first run ends the script before the second could outlive
# its folder.
DOSBOX_MACHINE=ega "$here/dosbox_run.sh" "$test_folder/ega" max 30 "$(basename "$1") >OUT.TXT" >/dev/null
"$here/dosbox_run.sh" "$test_folder/memory" max 30 HOGMEM.COM "$(basename "$2") >OUT.TXT" >/dev/null
expect "without a VGA" 253 "This program needs a VGA\." "$test_folder/ega"
expect "without memory" 203 "Runtime error 203 at 0000:[0-9A-F]{4}\." "$test_folder/memory"
exit $status
