#!/usr/bin/env bash
# DOSBox's BIOS key queue against the machine's, on a table of keys: in DOSBox, QUEUE.COM
# leaves the system's keyboard handler on vector 9 while xdotool types each group of keys,
# then Escape, and writes the words the BIOS stored; the native side types the same keys into
# a program that hooks nothing (the stand-in) and reports its queue. Each group's words must
# be equal.
#
#   dosbox_queue.sh STANDIN QUEUE.COM
# Keys are named as the command line names them: "name" taps a key, "+name" holds it down,
# "-name" lets it go. No group uses DOSBox's own keys (Ctrl with a function key, Alt+Enter,
# Alt+F12), nor Alt+Escape, whose scan code ends the stand-in. Two keys are left out where
# DOSBox's BIOS is not a PC's, and the machine does as a PC's does: Alt+Tab stores 0xA5 0x00
# (DOSBox stores nothing), and Shift with Num Lock on gives the keypad's cursor keys back
# (DOSBox gives the digits).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
standin=$1
helper=$2

groups=(
  "f11 f12 kpenter kpdivide lwin rwin menu kp1 kpmultiply"
  "a +lshift a -lshift +rshift 2 -rshift +lctrl c 2 -lctrl +rctrl enter -rctrl"
  "+lalt x 1 f1 -lalt capslock q +lshift q -lshift 1 capslock q"
  "left +lshift left -lshift +lctrl left -lctrl +lalt left -lalt delete insert"
  "+lctrl kpenter kpdivide -lctrl +lalt kpenter kpdivide -lalt"
  "kp4 numlock kp4 kpperiod kp0 numlock +lshift kp4 kp5 -lshift kp0 kp5"
  "+lshift f1 f11 tab -lshift backspace minus equals +lctrl backspace tab leftbracket 6 -lctrl"
  "+lalt kp6 kp5 -lalt leftbracket semicolon quote backquote backslash comma slash space"
  "+lalt leftbracket rightbracket semicolon backslash period backspace kpminus kpplus kpmultiply -lalt"
  "+lalt home end pageup delete insert -lalt +lctrl home end insert delete kpminus kpmultiply -lctrl"
  "+lctrl +lalt x kp1 kp2 -lalt -lctrl +lctrl +lshift x -lshift -lctrl +rctrl delete -rctrl"
)
# The X key that DOSBox takes for the PC key of that name.
xkey() {
  case $1 in
    esc) echo Escape ;;
    [a-z] | [0-9] | minus | semicolon | backslash | comma | period | slash | space) echo "$1" ;;
    f[0-9] | f1[0-2]) echo "F${1#f}" ;;
    enter) echo Return ;;
    backspace) echo BackSpace ;;
    tab) echo Tab ;;
    equals) echo equal ;;
    leftbracket) echo bracketleft ;;
    quote) echo apostrophe ;;
    backquote) echo grave ;;
    lshift) echo Shift_L ;;
    rshift) echo Shift_R ;;
    lctrl) echo Control_L ;;
    rctrl) echo Control_R ;;
    lalt) echo Alt_L ;;
    lwin) echo Super_L ;;
    rwin) echo Super_R ;;
    menu) echo Menu ;;
    capslock) echo Caps_Lock ;;
    numlock) echo Num_Lock ;;
    left) echo Left ;;
    home) echo Home ;;
    end) echo End ;;
    pageup) echo Prior ;;
    rightbracket) echo bracketright ;;
    kpminus) echo KP_Subtract ;;
    kpplus) echo KP_Add ;;
    kp2) echo KP_Down ;;
    insert) echo Insert ;;
    delete) echo Delete ;;
    kpenter) echo KP_Enter ;;
    kpdivide) echo KP_Divide ;;
    kpmultiply) echo KP_Multiply ;;
    kpperiod) echo KP_Delete ;;
    kp0) echo KP_Insert ;;
    kp1) echo KP_End ;;
    kp4) echo KP_Left ;;
    kp5) echo KP_Begin ;;
    kp6) echo KP_Right ;;
    *) echo "dosbox_queue: no X key for '$1'" >&2; exit 1 ;;
  esac
}

# The words of a file of 16-bit little-endian words as "scan,character" lines.
words() {
  od -An -v -tu1 -w2 "$1" | awk '{ print $2 "," $1 }'
}

if [ "${DOSBOX_QUEUE_INNER:-0}" != 1 ]; then
  DOSBOX_QUEUE_INNER=1 exec "$here/../support/xvfb_run.sh" -t 3 -s "-screen 0 800x600x24" \
    "$0" "$standin" "$helper"
fi

. "$here/../support/temp_folder.sh" dosbox-queue
dos="$test_folder/dos"
mkdir -p "$dos"
cp "$helper" "$dos/QUEUE.COM"

DOSBOX_ON_DISPLAY=1 "$here/dosbox_run.sh" "$dos" max 90 QUEUE.COM >"$dos/exit" 2>&1 &
runner=$!
window=$(timeout 30 xdotool search --sync --class dosbox | head -1) || true
for _ in $(seq 100); do [ -f "$dos/QUEUE.BIN" ] && break; sleep 0.1; done
if [ -z "$window" ] || [ ! -f "$dos/QUEUE.BIN" ]; then
  wait $runner || true
  grep -q "open X11 display" "$dos/dosbox.log" && exit 75
  echo "DOSBox did not start QUEUE.COM"
  cat "$dos/exit" "$dos/dosbox.log"
  exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
for group in "${groups[@]}" ""; do
  for key in $group esc; do
    case $key in
      +*) xdotool keydown "$(xkey "${key#+}")" ;;
      -*) xdotool keyup "$(xkey "${key#-}")" ;;
      *) xdotool key "$(xkey "$key")" ;;
    esac
    sleep 0.05
  done
  sleep 0.4  # QUEUE.COM writes the group's words and empties the queue
done
wait $runner || true
[ "$(cat "$dos/exit")" = 0 ] || { echo "QUEUE.COM: exit code $(cat "$dos/exit")"; exit 1; }

# Each group's words on a line, as "scan,character" in decimal, Escape's last.
words "$dos/QUEUE.BIN" | awk '{ line = line (line == "" ? "" : " ") $0 } $0 == "1,27" { print line; line = "" }' \
  >"$test_folder/dos.txt"
status=0
number=0
for group in "${groups[@]}" ""; do
  number=$((number + 1))
  options=()
  retrace=10
  for key in $group esc; do
    case $key in
      +*) options+=(--press "${key#+}@r$retrace") ;;
      -*) options+=(--release "${key#-}@r$retrace") ;;
      *) options+=(--tap "$key@r$retrace") ;;
    esac
    retrace=$((retrace + 2))
  done
  "$standin" --headless "${options[@]}" --report "$test_folder/report.json" >/dev/null
  native=$(tr -d ' \n' <"$test_folder/report.json" |
    sed -n 's/.*"keys_waiting":\[\[\(.*\)\]\],"text_screen".*/\1/p' | sed 's/\],\[/ /g')
  dosbox=$(sed -n "${number}p" "$test_folder/dos.txt")
  if [ "$native" != "$dosbox" ]; then
    printf 'keys: %s esc\n  DOSBox: %s\n  native: %s\n' "$group" "$dosbox" "$native"
    status=1
  fi
done
[ $status -eq 0 ] && echo "the BIOS key queue as DOSBox's after ${#groups[@]} groups of keys: $(wc -w <"$test_folder/dos.txt") words"
exit $status
