#!/usr/bin/env bash
# Checks the README's commands on a bare Debian 12, the way a newcomer meets
# them: a `debootstrap --variant=minbase bookworm` root with only git and make
# added, the repository cloned into it, and every command run in a clean
# environment (`env -i`: no LANG, only PATH, HOME and TERM).
#   sudo scripts/fresh-machine-check.sh [FOLDER] [root|user|both]
# FOLDER (default /var/tmp/karvelo-fresh, never inside a git work tree) keeps
# the debootstrapped root as base.tar, one fresh copy of it per check, and
# each command's log and time in results.txt. The checks:
#   root   as root: `make run` (timed until the window's process has
#          started, on Qt's offscreen platform, then ended), `make test`,
#          `make test-windows`
#   user   as a user with sudo (no password asked): `make test`, whose
#          root-only tests skip and are listed with their reasons
# Run by hand on a machine that reaches Debian's archive (not part of CI). It
# needs root, debootstrap and git, and took 14 minutes on 15 cores (the
# debootstrap, about a minute more, is done once); the mounts it
# makes inside FOLDER are taken away again however it ends.
set -euo pipefail

source_repo=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-/var/tmp/karvelo-fresh}
which_checks=${2:-both}
mirror=${KARVELO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
clean_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb)

[ "$(id -u)" -eq 0 ] || { echo "fresh-machine-check.sh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
if git -C "$folder" rev-parse --show-toplevel >/dev/null 2>&1; then
  echo "fresh-machine-check.sh: $folder lies inside a git work tree; choose another folder" >&2
  exit 1
fi
results=$folder/results.txt

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT

# A fresh copy of the minbase root in $folder/$1, with git and make, and
# proc, sys and dev mounted.
fresh_root() {
  local root=$folder/$1
  if [ ! -f "$folder/base.tar" ]; then
    debootstrap --variant=minbase bookworm "$folder/base" "$mirror"
    tar -C "$folder/base" -cf "$folder/base.tar" .
    rm -rf "$folder/base"
  fi
  rm -rf "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$folder/base.tar"
  # The host's name and name service, as a real machine has them.
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  cp /etc/hosts "$root/etc/hosts"
  # No services start inside a chroot (a real machine would start them).
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  for m in proc sys dev; do
    mount --rbind "/$m" "$root/$m"
    mount --make-rslave "$root/$m"
    mounted+=("$root/$m")
  done
  in_root "$1" root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git make >/dev/null'
}

# Runs a command in the root $1 as the user $2, in the clean environment.
in_root() {
  local name=$1 user=$2
  shift 2
  local home=/root
  [ "$user" = root ] || home=/home/$user
  chroot "$folder/$name" runuser -u "$user" -- "${clean_env[@]}" HOME="$home" "$@"
}

# Runs `make TARGET` in the clone of the root $1 as the user $2, logs it in
# $folder/$1-TARGET.log and notes its time and status in results.txt.
timed_make() {
  local name=$1 user=$2 target=$3 start end status=0
  start=$(date +%s)
  in_root "$name" "$user" sh -c "cd ~/karvelo && make $target" >"$folder/$name-$target.log" 2>&1 ||
    status=$?
  end=$(date +%s)
  printf '%-5s make %-13s exit %d  %dm%02ds\n' "$name" "$target" "$status" $(((end - start) / 60)) \
    $(((end - start) % 60)) | tee -a "$results"
  return 0
}

# `make run` until the window's process exists, then ends it.
timed_run() {
  local name=$1 user=$2 start end status=0
  start=$(date +%s)
  in_root "$name" "$user" QT_QPA_PLATFORM=offscreen sh -c '
    cd ~/karvelo && { make run & }
    while :; do
      for p in /proc/[0-9]*; do
        [ "$(cat "$p/comm" 2>/dev/null)" = karvelo ] && { sleep 1; kill "${p#/proc/}"; wait; exit 0; }
      done
      kill -0 $! 2>/dev/null || exit 1
      sleep 0.2
    done' >"$folder/$name-run.log" 2>&1 || status=$?
  end=$(date +%s)
  printf '%-5s make %-13s exit %d  %dm%02ds to the window\n' "$name" run "$status" \
    $(((end - start) / 60)) $(((end - start) % 60)) | tee -a "$results"
}

clone_into() {
  local name=$1 user=$2 home=/root
  [ "$user" = root ] || home=/home/$user
  git clone -q "$source_repo" "$folder/$name$home/karvelo"
  echo "$name  clone of $(git -C "$folder/$name$home/karvelo" rev-parse --short HEAD)" | tee -a "$results"
  [ "$user" = root ] || chroot "$folder/$name" chown -R "$user:$user" "$home/karvelo"
}

echo "$(date -u '+%F %T') $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$results"

if [ "$which_checks" = root ] || [ "$which_checks" = both ]; then
  fresh_root root
  clone_into root root
  timed_run root root
  timed_make root root test
  timed_make root root test-windows
  unmount_all
fi

if [ "$which_checks" = user ] || [ "$which_checks" = both ]; then
  fresh_root user
  in_root user root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null &&
    useradd -m -s /bin/bash -G sudo anna &&
    echo "anna ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/anna && chmod 0440 /etc/sudoers.d/anna'
  clone_into user anna
  timed_make user anna test
  unmount_all
fi

echo "Logs: $folder/*.log; times: $results"
grep -h -A40 '^Skipped tests' "$folder"/*-test.log 2>/dev/null || true
