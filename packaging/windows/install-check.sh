#!/usr/bin/env bash
# Installs Karvelo with its NSIS installer under Wine, silently, starts the
# installed programs, uninstalls it silently and checks that nothing is left:
# no program folder, no Start-menu folder, no uninstall entry, and, with
# Karvelo.exe, no Explorer verb and no "Senden an" entry. Before the install
# none of these exist: the programs of the zip need none of them.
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
sendto_unix="$(unix_path "$roaming")/Microsoft/Windows/SendTo"
classes='HKCU\Software\Classes'
verb_keys=("$classes\Directory\shell\Karvelo"
           "$classes\SystemFileAssociations\.htm\shell\Karvelo"
           "$classes\SystemFileAssociations\.html\shell\Karvelo"
           "$classes\SystemFileAssociations\.php3\shell\Karvelo")
# The value of a registry key's default entry ("" when there is none).
default_value() {
  "$wine" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
explorer_left() {
  for verb in "${verb_keys[@]}"; do
    "$wine" reg query "$verb" >/dev/null 2>&1 && echo "$verb"
  done
  "$wine" reg query "$classes\SystemFileAssociations" >/dev/null 2>&1 &&
    echo "$classes\SystemFileAssociations"
  [ -e "$sendto_unix/Karvelo.lnk" ] && echo "$sendto_unix/Karvelo.lnk"
  return 0
}

left=$(explorer_left)
[ -z "$left" ] || fail "before the install Explorer already has: $left"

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
  # Explorer's verb on folders and pages, each starting the installed window
  # with the chosen path.
  for verb in "${verb_keys[@]}"; do
    [ "$(default_value "$verb")" = "Mit Karvelo bereinigen" ] || fail "no verb in $verb"
    command=$(default_value "$verb\command")
    [ "$command" = "\"$program_dir\\Karvelo.exe\" \"%1\"" ] ||
      fail "the verb in $verb runs '$command'"
  done
  [ -f "$sendto_unix/Karvelo.lnk" ] || fail "no \"Senden an\" entry"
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
left=$(explorer_left)
[ -z "$left" ] || fail "the uninstall left Explorer's: $left"
echo "installed, started and removed without a trace"
