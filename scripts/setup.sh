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
else
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Wine lets root write read-only files, so a test that needs them refused runs its session as
# an unprivileged user; on a machine where the tests run as root, that user is made here.
lab_user=${JX_LAB_USER:-jxlab}
if [ "$(id -u)" -eq 0 ] && ! id "$lab_user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$lab_user"
  echo "setup: made the unprivileged lab user $lab_user"
fi
