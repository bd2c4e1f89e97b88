#!/usr/bin/env bash
# Checks a Karvelo Debian package the way a user's machine meets it: lintian
# finds no errors, the desktop file and the AppStream metadata validate, apt
# installs it, the installed program starts (offscreen) and keeps running
# with its main window up, and dpkg -r takes away every file it installed.
#   scripts/package-check.sh build-release/karvelo_1.1.0_amd64.deb
# Run as root or as a user with sudo; it leaves the package removed.
set -euo pipefail

[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb_dir=$(cd "$(dirname "$1")" && pwd)
deb_name=$(basename "$1")
deb="$deb_dir/$deb_name"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
work=$(mktemp -d)
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

pkg=$(dpkg-deb --field "$deb" Package)
echo "== $deb_name: package $pkg, version $(dpkg-deb --field "$deb" Version)"
dpkg-deb --field "$deb" Depends

echo "== lintian (errors fail, warnings are shown)"
lintian --fail-on error --display-info "$deb"

echo "== desktop file and AppStream metadata"
dpkg-deb -x "$deb" "$work/root"
desktops=("$work"/root/usr/share/applications/*.desktop)
metainfos=("$work"/root/usr/share/metainfo/*.metainfo.xml)
[ -f "${desktops[0]}" ] || fail "no desktop file in the package"
[ -f "${metainfos[0]}" ] || fail "no AppStream metadata in the package"
desktop-file-validate "${desktops[@]}"
appstreamcli validate --no-net "${metainfos[@]}"

if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
  echo "== $pkg is installed from before: removing it first"
  "${sudo_cmd[@]}" dpkg -r "$pkg"
fi

# What the package may touch, before and after. The caches that dpkg
# triggers rebuild (icon theme, MIME types of desktop files) belong to no
# package and are left out.
watched=(/usr/bin /usr/lib/karvelo /usr/share/applications /usr/share/metainfo
         /usr/share/icons/hicolor /usr/share/man /usr/share/doc/"$pkg")
snapshot() {
  { find "${watched[@]}" 2>/dev/null || true; } |
    grep -v -E '/(icon-theme\.cache|mimeinfo\.cache)$' | sort
}
snapshot > "$work/before"

echo "== apt-get install ./$deb_name"
(cd "$deb_dir" && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb_name")
dpkg -L "$pkg" > "$work/installed"

echo "== the installed program"
[ -L /usr/bin/karvelo ] || fail "/usr/bin/karvelo is not a symbolic link"
[ "$(readlink /usr/bin/karvelo)" = "../lib/karvelo/karvelo" ] ||
  fail "/usr/bin/karvelo points at $(readlink /usr/bin/karvelo)"
[ -x /usr/lib/karvelo/karvelo ] || fail "no program in /usr/lib/karvelo"
[ -f /usr/lib/karvelo/readme.txt ] || fail "no readme.txt beside the program"
# UTF-8 with a byte-order mark, so that every editor, Notepad included, reads
# its umlauts right.
[ "$(head -c 3 /usr/lib/karvelo/readme.txt | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "readme.txt does not begin with the UTF-8 byte-order mark"
! ldd /usr/lib/karvelo/karvelo | grep "not found" || fail "libraries missing"
# Started as a user starts it, through the link; after 3 s the main window
# is up and the program is still running: it would have ended had it failed
# to start, and closing its window is the only way it ends by itself.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" karvelo > "$work/out" 2>&1 &
pid=$!
sleep 3
# A process that ended but was not yet waited for is a zombie ("Z").
state=$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1 || true)
if [ -z "$state" ] || [ "$state" = "Z" ]; then
  cat "$work/out"
  fail "karvelo ended within 3 s"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "karvelo ran for 3 s; its output:"
cat "$work/out"

echo "== dpkg -r $pkg"
"${sudo_cmd[@]}" dpkg -r "$pkg"
left=()
while IFS= read -r path; do
  [ -d "$path" ] && [ ! -L "$path" ] && continue  # shared folders stay
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done < "$work/installed"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
snapshot > "$work/after"
diff -u "$work/before" "$work/after" || fail "removal did not restore the files as they were"
echo "== package-check passed: $(grep -c . "$work/installed") paths installed and removed again"
