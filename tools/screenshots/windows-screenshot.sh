#!/bin/sh
# Draws docs/screenshots/karvelo-windows.png: Karvelo.exe under Wine on a
# virtual display (Xvfb), with two pages of a folder listed, captured with
# ImageMagick's `import` and trimmed to the window. Run by `make
# screenshots-windows` after the Windows build; the picture shows Wine's
# own fonts (fonts-wine) and the frame and caption buttons Wine draws
# where no window manager runs.
#   tools/screenshots/windows-screenshot.sh BUILD-WINDOWS-FOLDER OUTPUT.png
set -eu
build=$(cd "$1" && pwd)
output=$2
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
  LANG=C.UTF-8 LC_ALL=C.UTF-8
# The pages lie in /tmp/Website, so that the list shows short names.
site=/tmp
if [ -e "$site/Website" ]; then
  echo "windows-screenshot.sh: $site/Website exists already; move it away first" >&2
  exit 1
fi
mkdir "$site/Website"
trap 'rm -rf "$site/Website"' EXIT
printf '<HTML><HEAD><TITLE>Start</TITLE></HEAD><BODY><FONT SIZE=2>Willkommen</FONT></BODY></HTML>\n' \
  >"$site/Website/index.html"
printf '<HTML><HEAD></HEAD><BODY><P ALIGN=center>Kontakt</P></BODY></HTML>\n' \
  >"$site/Website/kontakt.html"
xvfb-run -a -s "-screen 0 640x480x24" sh -c '
  sh "$0/../../cmake/wine-prefix.sh" "$1" "$2" >/dev/null
  "$1" "$3/Karvelo.exe" "Z:$(echo "$4/Website" | tr / "\\\\")" &
  sleep 8
  import -window root "$5.full.png"
  "$2" -k
' "$(cd "$(dirname "$0")" && pwd)" "$wine" "$wineserver" "$build" "$site" "$output"
convert "$output.full.png" -trim +repage -strip "$output"
rm -f "$output.full.png"
