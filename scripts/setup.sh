#!/usr/bin/env bash
# Installs, with apt-get, everything the build and the tests need. Safe to run again: it
# installs only what is missing.
set -eu
packages=(
  cmake ninja-build
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  clang libclang-rt-14-dev
  googletest nlohmann-json3-dev
  wine64 xvfb xauth x11-utils x11-apps imagemagick
  x11-xserver-utils
  python3 clang-format-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
