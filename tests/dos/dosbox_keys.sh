#!/usr/bin/env bash
# A real DOS executable in DOSBox with real keys: while it plays, screenshots of the DOSBox
# window must equal pictures of the native headless run (any of its retraces: the real
# program keeps its own time); then xdotool presses KEY, the program must end soon after
# (bounce fades to white, vector fades out) with exit code 0.
#
#   dosbox_keys.sh REFERENCE PROGRAM.EXE FONTDUMP.COM KEY [NATIVE_KEY@WHEN]
# REFERENCE (dos_reference_<program>) makes the native pictures, with the ROM font that
# FONTDUMP.COM read from DOSBox's BIOS just before the program started. NATIVE_KEY@WHEN ends
# the native run (vector runs until a key).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
reference=$1
exe=$2
fontdump=$3
key=$4
shift 4

# The checks run on an X server of their own; a run whose server could not be had (exit code
# 75) is made again.
if [ "${DOSBOX_KEYS_INNER:-0}" != 1 ]; then
  DOSBOX_KEYS_INNER=1 exec "$here/../support/xvfb_run.sh" -t 3 -s "-screen 0 800x600x24" \
    "$0" "$reference" "$exe" "$fontdump" "$key" "$@"
fi

. "$here/../support/temp_folder.sh" dosbox-keys
dos="$test_folder/dos"
native="$test_folder/native"
mkdir -p "$dos" "$native"
cp "$exe" "$fontdump" "$dos/"
name=$(basename "$exe")

DOSBOX_ON_DISPLAY=1 "$here/dosbox_run.sh" "$dos" max 60 FONTDUMP.COM "$name" >"$dos/exit" 2>&1 &
runner=$!

for _ in $(seq 100); do [ -f "$dos/FONT.BIN" ] && break; sleep 0.1; done
if [ ! -f "$dos/FONT.BIN" ]; then
  wait $runner || true
  grep -q "open X11 display" "$dos/dosbox.log" && exit 75
  echo "FONTDUMP.COM wrote no FONT.BIN"
  cat "$dos/exit" "$dos/dosbox.log"
  exit 1
fi
"$reference" "$native" --font "$dos/FONT.BIN" "$@"

# Screenshots until one shows a native picture, then four more that must all do so.
window=$(timeout 30 xdotool search --sync --class dosbox | head -1) || true
[ -n "$window" ] || { echo "no DOSBox window appeared"; exit 1; }
matched=0
for attempt in $(seq 60); do
  import -window root "$dos/shot.png"
  convert "$dos/shot.png" -crop 320x200+0+0 +repage -depth 8 "rgb:$dos/shot.rgb"
  hash=$("$reference" --hash-rgb "$dos/shot.rgb")
  if grep -qx "$hash" "$native/PICTURES.TXT"; then
    matched=$((matched + 1))
    [ $matched -eq 5 ] && break
  elif [ $matched -gt 0 ]; then
    cp "$dos/shot.png" "${TEST_KEEP:-$dos}/unmatched.png" 2>/dev/null || true
    echo "screenshot $attempt of $name shows no picture of the native run"
    exit 1
  fi
  sleep 0.2
done
[ $matched -eq 5 ] || { echo "no screenshot of $name showed a picture of the native run"; exit 1; }

pressed=$(date +%s.%N)
xdotool windowfocus --sync "$window" 2>/dev/null || true
# Held for a moment as a person would: vector samples the keyboard port once a frame.
xdotool keydown "$key"
sleep 0.15
xdotool keyup "$key"
wait $runner || true
ended=$(date +%s.%N)
code=$(cat "$dos/exit")
after=$(awk -v a="$pressed" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
echo "$name: 5 screenshots equal native pictures; ended $after s after $key, exit code $code"
[ "$code" = 0 ] || { echo "exit code $code, not 0"; exit 1; }
# The key's fade and the closing take a few seconds; the run's own end would be later.
awk -v a="$after" 'BEGIN { exit !(a < 8) }' || { echo "$name did not end on $key"; exit 1; }
