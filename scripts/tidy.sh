#!/usr/bin/env bash
# Static analysis of the sources with the checks of .clang-tidy; any finding
# fails. Uses the compile commands of a configured preset (default: ci).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-ci}
cd "$top"
[ -f "build/$preset/compile_commands.json" ] || cmake --preset "$preset" >/dev/null
# The generated sources (Qt's moc and resources) are not ours to analyse.
run-clang-tidy -p "build/$preset" -quiet -j "$(nproc)" "$top/src/" > "build/$preset/clang-tidy.log" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "build/$preset/clang-tidy.log" | grep -E -A3 '(error|warning): ' | grep -v 'warnings generated' >&2
  echo "clang-tidy: findings above" >&2
  exit 1
}
echo "clang-tidy: no findings"
