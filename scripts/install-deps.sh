#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing, testing, packaging and CI need, only
# those missing, with apt-get as root or through sudo.
#   scripts/install-deps.sh          everything (scripts/test.sh, CI)
#   scripts/install-deps.sh play     what building and playing the two programs needs
#                                    (scripts/play.sh)
#   scripts/install-deps.sh NAME...  just those packages (scripts/fresh-machine-check.sh asks
#                                    for its own tools so)
#
# One package a line, under what needs it: add a package beside the line that explains it.
set -euo pipefail

# Playing: the compiler, CMake with Ninja, and the libraries the programs link (the window's
# SDL2, libpng for pictures, giflib for GIF recordings).
play_packages=(
  g++
  cmake
  ninja-build
  libpng-dev
  libsdl2-dev
  libgif-dev
)
# Everything else: the full build, its tests, the DOS and browser builds, the package and CI.
packages=(
  "${play_packages[@]}"
  help2man  # the manual pages, made from each program's --help and --version
  # The tests and the benchmarks (built with the default preset).
  libgtest-dev
  libbenchmark-dev
  xvfb     # the window tests run a real window on an X server of their own
  xdotool  # ... and type into it
  ffmpeg   # video recordings, and the tests that read them back with ffprobe
  strace   # the tests that see each output synced before it takes its name
  # The DOS executables (g++ -m16 and binutils come with g++) and their checks in DOSBox.
  nasm         # the start-up code
  dosbox       # runs the .EXEs under Xvfb
  imagemagick  # screenshots of the DOSBox window (import, convert)
  zip          # the DOS release archive, BBSINTRO.ZIP
  # The Debian package (cmake --workflow --preset package, and its test).
  dpkg-dev  # dpkg-shlibdeps finds the libraries the programs load
  file      # CPack's Debian generator looks at every file it packs
  lintian   # CI checks the package as Debian would (scripts/check-package.sh)
  appstream           # appstreamcli validates the intros' metainfo (the install's test)
  desktop-file-utils  # desktop-file-validate, likewise their desktop entries
  # CI (.ci/run): the clang build and the layout check.
  clang
  clang-format
  # The browser build (preset web) and its tests: Debian's emscripten (it brings nodejs),
  # chromium, and npm for playwright-core (tests/web/package.json).
  emscripten
  chromium
)
# npm comes with some nodejs packages (NodeSource's) and is a package of its own in Debian.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = play ] && [ $# -eq 1 ]; then
  packages=("${play_packages[@]}")
elif [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

# The browser tests' playwright-core, from the npm registry as its lock file pins it (it
# downloads no browser: the tests drive Debian's chromium).
install_npm_packages() {
  [ $# -eq 0 ] || return 0
  local folder pinned installed
  folder="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  pinned="$(node -p "require('$folder/package-lock.json').packages['node_modules/playwright-core'].version")"
  installed="$(node -p "try { require('$folder/node_modules/playwright-core/package.json').version } catch { '' }")"
  [ "$installed" = "$pinned" ] || (cd "$folder" && npm ci --no-audit --no-fund)
}

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages "$@"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: not root and no sudo: run it as root, or have these packages installed: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
install_npm_packages "$@"
