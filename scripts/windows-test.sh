#!/usr/bin/env bash
# Installs what is missing, cross-builds ZEVode for 32-bit Windows with
# warnings as errors and runs its tests under Wine; then zevode-cli.exe and
# the Linux build's zevode-cli (built here when missing) against the simulated
# box, each in a directory of its own: their chips and files must be the same;
# last the native window zevode.exe on a virtual display (windows-window-test.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --windows
cd "$top"
cmake --preset windows >/dev/null
cmake --build --preset windows -j2
[ -f build/ci/build.ninja ] || cmake --preset ci >/dev/null
cmake --build --preset ci -j2 --target zevode-cli

# A Wine of its own under the build folder, quiet, without the browser and
# .NET that a new prefix would offer to install.
export WINEPREFIX="$top/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || timeout 600 wineboot -i >/dev/null 2>&1
ctest --preset windows -j2
scripts/cli-twins.sh "$top/build/ci/src/cli/zevode-cli" "$top/build/windows/src/cli/zevode-cli.exe" \
  "$top/build/windows/cli-twins"
scripts/windows-window-test.sh build/windows/src/win32/zevode.exe "$top/build/windows/window-test" \
  "$top/build/windows/window-test.png"
