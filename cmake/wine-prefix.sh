#!/bin/sh
# Makes the Wine prefix that the Windows tests run in, once per test run, and
# leaves one Wine server running for all of them (`wineserver -k` stops it):
#   WINEPREFIX=... wine-prefix.sh WINE WINESERVER
# Wine's own programs that the prefix starts (services, the desktop) live on
# with the server, so their output goes to /dev/null, never into a pipe that
# CTest waits on. The prefix's windows are not handed to a window manager:
# there is none on the test's virtual display, and without one each closing
# window would wait for it.
set -e
wine=$1
wineserver=$2
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >/dev/null 2>&1
# Wine's own fonts (fonts-wine: Tahoma, Marlett for the caption buttons, ...)
# where Windows keeps its fonts: Debian's Wine does not load them from its
# data folder.
if [ -d /usr/share/wine/fonts ]; then
  ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
"$wine" reg query 'HKCU\Software\Wine\X11 Driver' /v Managed </dev/null
