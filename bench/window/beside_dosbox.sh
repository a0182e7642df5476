# shellcheck shell=bash
# Sourced by the window's scripts that measure it beside DOSBox: an X server of their own and
# DOSBox set up to show BOUNCE.EXE at the window's 960x720.
#   new_server            a fresh Xvfb (1024x768, black), DISPLAY naming it; $xvfb its process
#   dosbox_config DIR EXE DIR/dosbox.conf, which starts a copy of EXE (DIR/c/BOUNCE.EXE)
xvfb=
new_server() {
  [ -n "$xvfb" ] && { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; }
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -br -nolisten tcp -noreset 2>/dev/null &
  xvfb=$!
  read -r -u "$fd" number
  export DISPLAY=:$number
}

dosbox_config() {
  mkdir -p "$1/c"
  cp "$2" "$1/c/BOUNCE.EXE"
  cat >"$1/dosbox.conf" <<CONF
[sdl]
output=surface
[render]
scaler=normal3x
aspect=true
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c $1/c
c:
BOUNCE.EXE
exit
CONF
}
