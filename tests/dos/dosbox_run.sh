#!/usr/bin/env bash
# Runs DOS commands in Debian's DOSBox with a configuration made here (no sound, no
# scaling, the given CPU speed, no EMS), from FOLDER mounted as C:, and prints the exit code
# of the last command (also left in FOLDER/EXIT.TXT). DOSBox runs headless under its own
# Xvfb, or on the current DISPLAY when DOSBOX_ON_DISPLAY=1.
#
#   dosbox_run.sh FOLDER CYCLES SECONDS COMMAND...
# CYCLES: "max", "auto" or N for cycles=fixed N; SECONDS: the time limit of the whole run.
# DOSBOX_MACHINE chooses the emulated adapter (default svga_s3, a VGA). DOSBOX_CONFIG=FILE
# runs with that configuration instead (CYCLES "-": as it says), adding only the commands.
set -euo pipefail
folder=$(cd "$1" && pwd)
cycles=$2
limit=$3
shift 3
case $cycles in max | auto | -) ;; *) cycles="fixed $cycles" ;; esac

# The exit code by a ladder of "if errorlevel", from the highest down: each test holds for
# every code at or above its own.
{
  echo "@echo off"
  for command in "$@"; do echo "$command"; done
  for ((code = 255; code >= 0; --code)); do echo "if errorlevel $code goto e$code"; done
  for ((code = 255; code >= 0; --code)); do echo ":e$code"; echo "echo $code>EXIT.TXT"; echo "goto done"; done
  echo ":done"
} | sed 's/$/\r/' >"$folder/RUN.BAT"
rm -f "$folder/EXIT.TXT"

config="$folder/dosbox.conf"
configs=(-conf "$config")
[ -z "${DOSBOX_CONFIG:-}" ] || configs=(-conf "$DOSBOX_CONFIG" -conf "$config")
{
  [ -n "${DOSBOX_CONFIG:-}" ] || cat <<CONF
[sdl]
fullscreen=false
output=surface
autolock=false
waitonerror=false
[dosbox]
machine=${DOSBOX_MACHINE:-svga_s3}
memsize=16
captures=$folder
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cputype=auto
cycles=$cycles
[mixer]
nosound=true
[midi]
mpu401=none
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[dos]
xms=true
ems=false
umb=true
CONF
  cat <<CONF
[autoexec]
mount c "$folder"
c:
call RUN.BAT
exit
CONF
} >"$config"

run=(timeout "$limit" dosbox "${configs[@]}" -noconsole)
# A run whose X server could not be had never reaches DOSBox's window and is made again.
for attempt in 1 2 3; do
  if [ "${DOSBOX_ON_DISPLAY:-0}" = 1 ]; then
    SDL_AUDIODRIVER=dummy "${run[@]}" >"$folder/dosbox.log" 2>&1 || true
  else
    SDL_AUDIODRIVER=dummy "$(dirname "$0")/../support/xvfb_run.sh" -s "-screen 0 800x600x24" \
      "${run[@]}" >"$folder/dosbox.log" 2>&1 || true
  fi
  [ -f "$folder/EXIT.TXT" ] && break
  grep -q -e "open X11 display" -e "Xvfb could not start" "$folder/dosbox.log" || break
  [ "${DOSBOX_ON_DISPLAY:-0}" = 1 ] && break
done
[ -f "$folder/EXIT.TXT" ] || {
  echo "dosbox_run: the run left no exit code (DOSBox failed or timed out); it said:" >&2
  tail -5 "$folder/dosbox.log" >&2
  exit 1
}
tr -d '\r\n ' <"$folder/EXIT.TXT"
echo
