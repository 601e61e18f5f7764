#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need; the one list of them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libtomlplusplus-dev diffutils patch time bc
  help2man dpkg-dev file lintian
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-dejavu-extra
  # Most desktops have the URW fonts (ghostscript, CUPS and LibreOffice pull them in), which stand in for
  # Courier New; the window's tests run among them.
  fonts-urw-base35
  clang libclang-rt-14-dev clang-format
  pasmo
  emscripten node-acorn nodejs chromium
  nlohmann-json3-dev neovim pre-commit git libgit2-dev
  # The assemblers that judge --verify-with and the dialects in the tests.
  z80asm sdcc binutils-z80
  g++-mingw-w64-x86-64-posix wine wine64 unzip
)
# Node.js may come with its own npm (NodeSource's does); Debian's npm only where none is on PATH.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
