#!/usr/bin/env bash
# Installs what ZEVode needs to build, test and run on Debian, when missing.
# With --windows: what the Windows build and its tests need instead, the
# MinGW-w64 cross compilers (posix threads, for std::thread and std::mutex),
# GoogleTest's sources, Wine for 64- and 32-bit programs (the i386
# architecture for the latter), and for the window's test a virtual X
# display, xdotool for its clicks and keys and ImageMagick for its picture.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ "${1:-}" = --windows ]; then
  packages=(
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
    wine wine64 wine32:i386
    xvfb xauth xdotool imagemagick
  )
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
else
  packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-translations-l10n libgl-dev fonts-dejavu-core
    srecord binutils clang-tidy
    desktop-file-utils man-db
  )
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
