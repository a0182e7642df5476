#!/usr/bin/env bash
# Writes one text file of the DOS release as DOS keeps text: code page 437, CR LF line ends,
# @VERSION@ filled in; fails when a character is not in code page 437 or a line is wider, or
# the file longer, than it may be:
#   dos_text.sh INPUT OUTPUT VERSION MAX_COLUMNS [MAX_LINES]
# The sources are UTF-8 with LF, edited as any other text file here.
set -euo pipefail
input=$1
output=$2
version=$3
max_columns=$4
max_lines=${5:-0}
name=$(basename "$input")
temporary="$output.partial"
trap 'rm -f "$temporary"' EXIT
if ! sed "s/@VERSION@/$version/g" "$input" | iconv -f UTF-8 -t CP437 >"$temporary"; then
  echo "$name: a character that code page 437 lacks (iconv above)" >&2
  exit 1
fi
# One byte a character from here on.
LC_ALL=C awk -v name="$name" -v columns="$max_columns" -v lines="$max_lines" '
  length($0) > columns { printf "%s:%d: %d columns, more than %d\n", name, NR, length($0), columns > "/dev/stderr"; bad = 1 }
  END {
    if (lines > 0 && NR > lines) { printf "%s: %d lines, more than %d\n", name, NR, lines > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$temporary"
sed 's/$/\r/' "$temporary" >"$output"
