#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, no benchmarks)
# and starts it in the demo working directory demo/, which holds KORVEX.INI
# (with the simulated programmer box switched on) and the shipped device
# library. The script ends when the window is closed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cd "$top"
cmake --preset demo >/dev/null
echo "Building ZEVode (a few minutes the first time) ..."
# Ninja's step lines shrink to a few percent marks; warnings and errors pass.
cmake --build --preset demo -j2 | awk '
  BEGIN { mark = 25 }
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), step, "/")
    percent = int(step[1] * 100 / step[2])
    if (percent >= mark) {
      printf "  %d %%\n", percent
      fflush()
      while (mark <= percent) mark += 25
    }
    next
  }
  /^ninja: no work to do/ { next }
  { print; fflush() }
'
mkdir -p "$top/demo"
# KORVEX.INI is ZEVode's own to write: it is only ever put there when missing.
[ -f "$top/demo/KORVEX.INI" ] || cp "$top/data/KORVEX.INI" "$top/demo/KORVEX.INI"
# The library follows the shipped one only while the user has not edited it.
. "$top/scripts/demo-files.sh"
place_shipped_file "$top/data/EEP_LIST.CSV" "$top/demo/EEP_LIST.CSV"
echo "ZEVode runs in demo/ until its window is closed (Ctrl+C here closes it as well)."
exec "$top/build/demo/src/gui/zevode" --dir "$top/demo"
