#!/usr/bin/env bash
# Proves the README's Quick start on a fresh machine: makes a minimal Debian 12 system with
# debootstrap (variant minbase) with this machine's apt sources, clones the committed HEAD of
# this repository into it (so that nothing uncommitted leaks in), and runs there the two
# Quick start commands exactly as the README writes them, as root, with no display. Fails
# when either fails.
#
# Nothing is kept between runs: the system is made anew each time under TMPDIR (or /var/tmp)
# and removed at the end with its mounts (/proc, /sys, /dev, /dev/pts, /dev/shm), also when
# a step fails or the check is interrupted.
#   scripts/fresh-machine-check.sh [REPOSITORY]   (default: the one this script is in)
# Needs root (debootstrap, chroot, mount), the network to Debian's archive, and about
# 6 GB free where the system goes.
set -euo pipefail
repo="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
name="fresh-machine-check"
needed_gb=6

say() { echo "$name: $*"; }
die() {
  echo "$name: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mount): run it as root"
"$repo/scripts/install-deps.sh" debootstrap git

# The Quick start as committed: the command lines of the first block under its heading.
mapfile -t commands < <(git -C "$repo" show HEAD:README.md | awk '
  /^## / { inside = ($0 == "## Quick start") }
  inside && /^```/ { if (block) exit; block = 1; next }
  inside && block && NF')
[ ${#commands[@]} -eq 2 ] || die "expected two commands in the README's Quick start, found ${#commands[@]}"

# This machine's apt sources: the files apt reads, and the Debian 12 archive among them.
sources=()
[ -f /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || die "no apt sources in /etc/apt"
mirror="$(awk '
  /^deb / { sub(/\[[^]]*\] */, ""); if ($3 == "bookworm") { print $2; exit } }
  /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") { print uri; exit } }
  /^$/ { uri = "" }' "${sources[@]}")"
[ -n "$mirror" ] || die "no source for Debian 12 (bookworm) in /etc/apt"

base="${TMPDIR:-/var/tmp}"
free_gb=$(($(df --output=avail -k "$base" | tail -1) / 1024 / 1024))
[ "$free_gb" -ge "$needed_gb" ] ||
  die "$base has $free_gb GB free, the check needs $needed_gb GB: set TMPDIR to a folder with room"
work="$(mktemp -d "$base/$name-XXXXXX")"
root="$work/root"
mkdir -m 755 "$root"

mounted=()
child=""
# Ends what the check started, unmounts in reverse order and removes the system, but never
# while anything is still mounted inside it.
cleanup() {
  local status=$? i pid
  trap '' INT TERM HUP
  set +e
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM -- "-$child" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$child" 2>/dev/null || break; sleep 0.5; done
    kill -KILL -- "-$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  for pid in /proc/[0-9]*; do
    case "$(readlink "$pid/root" 2>/dev/null)" in
      "$root" | "$root"/*) kill -KILL "${pid#/proc/}" 2>/dev/null ;;
    esac
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  if grep -qF " $root/" /proc/self/mountinfo; then
    echo "$name: still mounted under $root, left in place:" >&2
    grep -F " $root/" /proc/self/mountinfo >&2
    exit 1
  fi
  rm -rf --one-file-system "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Runs a command in a process group of its own, so that an interruption can end all of it,
# and waits for it where a signal can still reach this script.
run() {
  setsid "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=""
  return "$status"
}

mount_in() {
  mount "$@"
  mounted+=("${*: -1}")
}

started=$SECONDS
say "making a minimal Debian 12 system in $root from $mirror"
if ! run debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 30 "$work/debootstrap.log" >&2
  die "debootstrap failed"
fi
rm -f "$root/etc/apt/sources.list"
for file in "${sources[@]}"; do
  case "$file" in
    /etc/apt/sources.list) cp "$file" "$root/etc/apt/sources.list" ;;
    *) cp "$file" "$root/etc/apt/sources.list.d/" ;;
  esac
done
# The keyrings that the sources name and the new system lacks.
{ grep -ho 'signed-by=[^] ]*\|^Signed-By: *[^ ]*' "${sources[@]}" || true; } |
  sed 's/.*[=:] *//' | while read -r keyring; do
    if [ -f "$keyring" ] && [ ! -e "$root$keyring" ]; then
      mkdir -p "$root$(dirname "$keyring")"
      cp "$keyring" "$root$keyring"
    fi
  done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this machine trusts besides Debian's (a proxy on the way to the
# npm registry may sign with one): the new system's ca-certificates takes them in when it is
# installed.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi

mount_in -t proc proc "$root/proc"
mount_in --bind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount_in --bind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount_in --bind /dev/pts "$root/dev/pts"
mount_in -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"

git clone --quiet --no-hardlinks "$repo" "$root/root/bbs-intros"
say "cloned $(git -C "$root/root/bbs-intros" log -1 --format='%h %s' | cut -c1-100)"
say "system ready in $((SECONDS - started)) s"

# The play command installs and builds only what playing needs, and leaves one recording of
# each intro where it says.
played_lightly() {
  local package file
  for package in emscripten chromium dosbox lintian clang nasm libgtest-dev; do
    if chroot "$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      say "scripts/play.sh installed $package, which playing does not need"
      return 1
    fi
  done
  [ ! -e "$root/root/bbs-intros/build/default" ] || {
    say "scripts/play.sh built the whole default build"
    return 1
  }
  for file in out/bounce.gif out/vector.gif; do
    [ -s "$root/root/bbs-intros/$file" ] || {
      say "scripts/play.sh left no $file"
      return 1
    }
  done
  say "scripts/play.sh installed and built only what playing needs and left out/bounce.gif and out/vector.gif"
}

failed=0
for command in "${commands[@]}"; do
  say "running: $command"
  step=$SECONDS
  status=0
  run chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/bbs-intros && $command" </dev/null || status=$?
  [ "$status" -eq 0 ] && case "$command" in
    scripts/play.sh*) played_lightly || status=$? ;;
  esac
  if [ "$status" -eq 0 ]; then
    say "passed in $((SECONDS - step)) s: $command"
  else
    say "FAILED (exit $status) in $((SECONDS - step)) s: $command"
    failed=1
  fi
done
say "took $((SECONDS - started)) s in all"
[ "$failed" -eq 0 ] || die "the Quick start fails on a fresh machine"
