#!/usr/bin/env bash
# Installs what is missing, builds ZEVode with warnings as errors and runs every test:
# the Linux suite, then the Windows build's under Wine (scripts/windows-test.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cd "$top"
cmake --preset ci >/dev/null
cmake --build --preset ci -j2
ctest --preset ci -j2
"$top/scripts/windows-test.sh"
