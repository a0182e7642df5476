#!/usr/bin/env bash
# The DOS release as a user gets it: BBSINTRO.ZIP unpacked holds the two executables as built,
# FILE_ID.DIZ (at most 10 lines of 45 columns), README.TXT (80 columns) and the licence, all in
# code page 437 with CR LF, and DOSBOX.CFG; DOSBox with that configuration opens a 640x480
# window (the 4:3 picture, not 640x400) at the configuration's speed, bounce runs to its own
# end and vector ends on Escape, both with exit code 0.
#
#   dosbox_release.sh CMAKE BBSINTRO.ZIP BOUNCE.EXE VECTOR.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=$1
archive=$2
bounce_exe=$3
vector_exe=$4

# The runs need an X server of their own; one that could not be had (exit code 75) is made
# again.
if [ "${DOSBOX_RELEASE_INNER:-0}" != 1 ]; then
  DOSBOX_RELEASE_INNER=1 exec "$here/../support/xvfb_run.sh" -t 3 -s "-screen 0 1024x768x24" \
    "$0" "$@"
fi

. "$here/../support/temp_folder.sh" dosbox-release
fail() {
  echo "$*"
  exit 1
}
release="$test_folder/release"
mkdir -p "$release"
(cd "$release" && "$cmake" -E tar xf "$archive") || fail "cannot unpack $archive"

members=$(cd "$release" && ls | tr '\n' ' ')
[ "$members" = "BOUNCE.EXE DOSBOX.CFG FILE_ID.DIZ LICENSE.TXT README.TXT VECTOR.EXE " ] ||
  fail "the archive holds $members"
cmp -s "$release/BOUNCE.EXE" "$bounce_exe" || fail "BOUNCE.EXE is not the one built"
cmp -s "$release/VECTOR.EXE" "$vector_exe" || fail "VECTOR.EXE is not the one built"

# name, columns, lines (0: any number)
while read -r name columns lines; do
  file="$release/$name"
  LC_ALL=C awk -v columns="$columns" -v lines="$lines" -v name="$name" '
    !/\r$/ { printf "%s:%d: no CR LF\n", name, NR; bad = 1 }
    { sub(/\r$/, "") }
    length($0) > columns { printf "%s:%d: %d columns\n", name, NR, length($0); bad = 1 }
    END { if (lines > 0 && NR > lines) { printf "%s: %d lines\n", name, NR; bad = 1 } exit bad }
  ' "$file" || fail "$name breaks the rules of DOS text"
done <<LIST
FILE_ID.DIZ 45 10
README.TXT 80 0
LICENSE.TXT 80 0
DOSBOX.CFG 80 0
LIST
# The frames are code page 437's box drawing (0xDA 0xC4 is the top left corner), not UTF-8's.
for name in FILE_ID.DIZ README.TXT; do
  # The whole text first: grep -q leaving early would end iconv by SIGPIPE, which pipefail
  # takes for a failure.
  text=$(iconv -f CP437 -t UTF-8 "$release/$name") || fail "$name is not in code page 437"
  grep -q '[▄▀┌]' <<<"$text" || fail "$name is not in code page 437"
  ! grep -q $'\xe2' "$release/$name" || fail "$name holds UTF-8"
done
grep -q "v$(sed -n 's/^bbs-intros (\([^)]*\)).*/\1/p;q' "$here/../../cmake/package/changelog")" \
  "$release/FILE_ID.DIZ" || fail "FILE_ID.DIZ names another version"

cycles=$(tr -d '\r' <"$release/DOSBOX.CFG" | sed -n 's/^cycles=fixed \([0-9]*\)$/\1/p')
[ -n "$cycles" ] || fail "DOSBOX.CFG sets no fixed cycles"

# One executable in DOSBox with the release's configuration; KEY, if given, once its window
# has shown the picture for a moment.
play() {
  local exe=$1 key=${2:-} folder="$test_folder/$1" window geometry title code
  mkdir -p "$folder"
  cp "$release/$exe" "$folder/"
  DOSBOX_ON_DISPLAY=1 DOSBOX_CONFIG="$release/DOSBOX.CFG" \
    "$here/dosbox_run.sh" "$folder" - 90 "$exe" >"$folder/exit" 2>&1 &
  local runner=$!
  window=$(timeout 30 xdotool search --sync --class dosbox | head -1) || true
  if [ -z "$window" ]; then
    wait $runner || true
    grep -q "open X11 display" "$folder/dosbox.log" && exit 75
    fail "no DOSBox window appeared for $exe"
  fi
  # DOSBox sizes its window anew as the program sets the graphics mode.
  for _ in $(seq 50); do
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$geometry" = 640x480 ] && break
    sleep 0.2
  done
  title=$(xdotool getwindowname "$window")
  [ "$geometry" = 640x480 ] || fail "$exe: DOSBox's window is $geometry, not 640x480"
  [[ $title =~ Cpu\ speed:\ *$cycles\ cycles ]] || fail "$exe: DOSBox runs at another speed: $title"
  if [ -n "$key" ]; then
    # The picture has faded in when the top bar's colour stays put: a key before that would
    # be a key in the fades of the start, which vector does not look for.
    local shown="" previous="" colour
    for _ in $(seq 100); do
      colour=$(import -window "$window" -crop 1x1+320+10 txt:- 2>/dev/null |
        sed -n '2s/.*#\([0-9A-F]*\).*/\1/p')
      if [ -n "$colour" ] && [ "$colour" = "$previous" ] && [ "$colour" != 000000 ]; then
        shown=$colour
        break
      fi
      previous=$colour
      sleep 0.3
    done
    [ -n "$shown" ] || fail "$exe: no picture appeared in DOSBox's window"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool keydown "$key"
    sleep 0.15
    xdotool keyup "$key"
  fi
  wait $runner || true
  code=$(cat "$folder/exit")
  [ "$code" = 0 ] || fail "$exe ended with $code, not 0: $(tail -3 "$folder/dosbox.log")"
  echo "$exe: a 640x480 window at $cycles cycles, exit code 0${key:+ after $key}"
}
play BOUNCE.EXE
play VECTOR.EXE Escape
