#!/usr/bin/env bash
# Installs what is missing, builds ZEVode with warnings as errors and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cd "$top"
cmake --preset ci >/dev/null
cmake --build --preset ci -j2
ctest --preset ci -j2
