#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any of them is missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config python3
  googletest libbenchmark-dev
  llvm-14 clang-14 libclang-rt-14-dev
  mingw-w64-i686-dev
  valgrind
  libfreetype-dev libpng-dev
  liblitehtml-dev libgumbo-dev
  fonts-wine fonts-dejavu-core
  libsdl2-dev
  xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
