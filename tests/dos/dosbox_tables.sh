#!/usr/bin/env bash
# vector's own numbers, computed by the DOS build in DOSBox (its x87 set to 53-bit doubles)
# and by the native build, must be equal byte for byte (see vector_tables.h).
#   dosbox_tables.sh dos_reference_vector TABLES.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/temp_folder.sh" dosbox-tables
cp "$2" "$test_folder/"
code=$("$here/dosbox_run.sh" "$test_folder" max 60 TABLES.EXE)
"$1" --tables "$test_folder/native.bin"
[ "$code" = 0 ] || { echo "TABLES.EXE ended with exit code $code"; exit 1; }
cmp "$test_folder/TABLES.BIN" "$test_folder/native.bin"
echo "TABLES.EXE: $(wc -c <"$test_folder/native.bin") bytes, equal to native"
