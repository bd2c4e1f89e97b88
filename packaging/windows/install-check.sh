#!/usr/bin/env bash
# Installs Karvelo with its NSIS installer under Wine, silently, starts the
# installed programs, uninstalls it silently and checks that nothing is left:
# no program folder, no Start-menu folder, no uninstall entry.
#   install-check.sh WINE SETUP_EXE
# WINEPREFIX (and the rest of Wine's settings) come from the environment.
# Wine's menu files go into a scratch folder, never into the host's
# ~/.local/share and ~/.config.
set -euo pipefail
wine=$1
setup=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config

fail() { echo "FAIL: $*" >&2; exit 1; }
windows_folder() { "$wine" cmd /c echo "%$1%" | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" | tr -d '\r'; }

local_data=$(windows_folder LOCALAPPDATA)
roaming=$(windows_folder APPDATA)
program_dir="$local_data\\Programs\\Karvelo"
program_unix=$(unix_path "$program_dir")
menu_unix="$(unix_path "$roaming")/Microsoft/Windows/Start Menu/Programs/Karvelo"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Karvelo'

"$wine" "$setup" /S || fail "the silent install ended with $?"
for file in karvelo-cli.exe readme.txt LICENSE.txt Uninstall.exe; do
  [ -f "$program_unix/$file" ] || fail "$file is not installed"
done
ls "$program_unix"/*.dll >/dev/null 2>&1 && fail "a DLL was installed beside the programs"
# Notepad on every Windows reads UTF-8 right only after a byte-order mark.
[ "$(head -c 3 "$program_unix/readme.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "readme.txt does not begin with the UTF-8 byte-order mark"
[ -f "$menu_unix/Liesmich.lnk" ] || fail "no Start-menu entry"
"$wine" reg query "$key" >/dev/null || fail "no uninstall entry"

version=$("$wine" "$program_dir\\karvelo-cli.exe" --version | tr -d '\r')
[ "$version" = "karvelo-cli @PROJECT_VERSION@" ] || fail "the installed karvelo-cli says '$version'"
if [ -f "$program_unix/Karvelo.exe" ]; then
  [ -f "$menu_unix/Karvelo.lnk" ] || fail "no Start-menu entry for Karvelo.exe"
fi

# The uninstaller copies itself away and returns at once: wait until its
# copy has removed the folder.
"$wine" "$program_dir\\Uninstall.exe" /S || fail "the silent uninstall ended with $?"
for _ in $(seq 600); do
  [ -e "$program_unix" ] || [ -e "$menu_unix" ] || break
  sleep 0.1
done
[ -e "$program_unix" ] && fail "the program folder is left: $(ls -A "$program_unix")"
[ -e "$menu_unix" ] && fail "the Start-menu folder is left"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
echo "installed, started and removed without a trace"
