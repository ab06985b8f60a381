#!/usr/bin/env bash
# Builds the 32-bit Windows programs and packs what a Windows user takes:
# build/windows/ZEVode-<version>-windows.zip with the programs, the device
# library, a KORVEX.INI that switches the simulated box on, and a German
# read-me. Unpacked into any folder, it runs there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2 --target zevode-cli zevode
version=$(sed -n 's/^project(zevode VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=build/windows/package/ZEVode
rm -rf build/windows/package
mkdir -p "$stage"
cp build/windows/src/win32/zevode.exe build/windows/src/cli/zevode-cli.exe data/EEP_LIST.CSV data/KORVEX.INI dist/windows/LIESMICH.TXT "$stage/"
archive="$top/build/windows/ZEVode-$version-windows.zip"
rm -f "$archive"
(cd build/windows/package && cmake -E tar cf "$archive" --format=zip ZEVode)
echo "$archive"
