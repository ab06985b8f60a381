#!/usr/bin/env bash
# place_shipped_file of scripts/demo-files.sh: the demo library follows the
# shipped one, except where the user has edited it.
set -u
top=$1
. "$top/scripts/demo-files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXPECTED-CONTENT-OF-TARGET
expect() {
  local actual
  actual=$(cat "$work/demo/EEP_LIST.CSV" 2>/dev/null || echo "<missing>")
  if [ "$actual" != "$2" ]; then
    echo "FAIL: $1: demo/EEP_LIST.CSV holds '$actual', expected '$2'"
    failures=$((failures + 1))
  fi
}
place() { place_shipped_file "$work/data/EEP_LIST.CSV" "$work/demo/EEP_LIST.CSV"; }
fresh() {
  rm -rf "$work/data" "$work/demo"
  mkdir -p "$work/data" "$work/demo"
  echo "$1" >"$work/data/EEP_LIST.CSV"
}

fresh v1; place; expect "missing: copied" v1
place; expect "unchanged: stays" v1
echo v2 >"$work/data/EEP_LIST.CSV"; place; expect "not edited, shipped one changed: follows it" v2
echo mine >"$work/demo/EEP_LIST.CSV"; place; expect "edited: kept" mine
echo v3 >"$work/data/EEP_LIST.CSV"; place; expect "edited, shipped one changed: kept" mine
rm "$work/demo/EEP_LIST.CSV"; place; expect "removed: copied again" v3

fresh v1; echo old >"$work/demo/EEP_LIST.CSV"; place; expect "no record of a copy: kept" old
fresh v1; echo v1 >"$work/demo/EEP_LIST.CSV"; place; expect "the shipped file without a record" v1
echo v2 >"$work/data/EEP_LIST.CSV"; place; expect "... follows the shipped one from then on" v2

fresh v1; rm "$work/data/EEP_LIST.CSV"; echo mine >"$work/demo/EEP_LIST.CSV"; place; expect "nothing shipped" mine

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
