#!/usr/bin/env bash
# Installs the Debian packages that building and testing Karvelo need,
# asking apt only when one of them is missing.
#   scripts/install-deps.sh           building and testing
#   scripts/install-deps.sh package   also making and checking the Debian package
#   scripts/install-deps.sh screenshots  ImageMagick, for the Windows picture
#   scripts/install-deps.sh windows   only the Windows build and its tests:
#                                     MinGW-w64, Wine and its fonts, GoogleTest
#                                     sources, CLI11, NSIS for the installer,
#                                     Xvfb for the window's test
# As root it calls apt-get itself; as another user through sudo. Where it can
# do neither it stops and says so.
set -euo pipefail

# fonts-dejavu-extra: the banner is drawn in DejaVu Serif bold italic, and the
# test that redraws the pictures compares them byte for byte. git and
# pre-commit: the tests of the hook before a commit, with plain git and
# through the pre-commit framework.
packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev diffutils patch git pre-commit
  clang libclang-rt-14-dev clang-format clang-tidy
  xdg-utils locales
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
)

if [ "${1:-}" = "package" ]; then
  # dpkg-shlibdeps (dpkg-dev) and file for CPack's dependencies; the checkers.
  packages+=(dpkg-dev file lintian desktop-file-utils appstream)
elif [ "${1:-}" = screenshots ]; then
  # ImageMagick's import and convert for the picture of Karvelo.exe under Wine.
  packages=(imagemagick)
elif [ "${1:-}" = windows ]; then
  # fonts-wine: Wine's own fonts (the caption buttons' symbols among them).
  packages=(cmake make g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest libcli11-dev
            nsis xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: cannot install ${missing[*]}: run as root or install sudo" >&2
    exit 1
  fi
  # sudo drops the caller's environment: hand DEBIAN_FRONTEND over explicitly.
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
export DEBIAN_FRONTEND=noninteractive
# dpkg looks for its helpers (ldconfig, start-stop-daemon) in the sbin folders,
# which a clean environment's PATH may lack.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
