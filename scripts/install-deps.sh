#!/usr/bin/env bash
# Installs the Debian packages that building and testing Karvelo need,
# asking apt only when one of them is missing.
#   scripts/install-deps.sh           building and testing
#   scripts/install-deps.sh package   also making and checking the Debian package
#   scripts/install-deps.sh windows   only the Windows build and its tests:
#                                     MinGW-w64, Wine, GoogleTest sources, CLI11,
#                                     NSIS for the installer, Xvfb for the
#                                     window's test
set -euo pipefail

packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev diffutils patch
  clang libclang-rt-14-dev clang-format
  xdg-utils locales
  fonts-liberation2 fonts-dejavu-core
)

if [ "${1:-}" = "package" ]; then
  # dpkg-shlibdeps (dpkg-dev) and file for CPack's dependencies; the checkers.
  packages+=(dpkg-dev file lintian desktop-file-utils appstream)
elif [ "${1:-}" = windows ]; then
  packages=(cmake make g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev nsis xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
