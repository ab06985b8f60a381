#!/usr/bin/env bash
# Installs what is missing, builds ZEVode and starts it in the demo working
# directory demo/, which holds KORVEX.INI (with the simulated programmer box
# switched on) and the shipped device library.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release -j2
mkdir -p "$top/demo"
[ -f "$top/demo/KORVEX.INI" ] || cp "$top/data/KORVEX.INI" "$top/demo/KORVEX.INI"
[ -f "$top/data/EEP_LIST.CSV" ] && cp "$top/data/EEP_LIST.CSV" "$top/demo/EEP_LIST.CSV"
cd "$top/demo"
exec "$top/build/release/src/gui/zevode"
