#!/usr/bin/env bash
# Whole-process time of "zevode-cli convert" beside srec_cat doing the same
# conversion, in every dialect both ways: the 512 KB benchmark image for the
# dialects with 24- or 32-bit addresses, its first 64 KB for those with 16.
# Prints the median wall time of RUNS runs of each (milliseconds) and the
# ratio. Usage: convert-vs-srec_cat.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build directory, e.g. build/release}
runs=${2:-7}
cli=$(realpath "$build/src/cli/zevode-cli")
hexconv=$(realpath "$build/bench/files/zevode_hexconv")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$hexconv" image big.bin
head -c 65536 big.bin > small.bin
printf '[ZEVode INI-Section]\nHexLineLen=32\nFFSave=1\n' > KORVEX.INI

# Median wall time in milliseconds of running "$@" $runs times.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

# Both read the file that zevode-cli wrote (srec_cat reads every dialect of
# ours; ours wants end records that srec_cat writes only on request).
# ours srec_cat-output srec_cat-input image
dialects=(
  "intel8  '-Intel -address-length=2' -Intel small"
  "intel32 '-Intel -address-length=4' -Intel big"
  "mcs86   '-Intel -address-length=3' -Intel big"
  "s1      '-Motorola -address-length=2' -Motorola small"
  "s2      '-Motorola -address-length=3' -Motorola big"
  "s3      '-Motorola -address-length=4' -Motorola big"
  "mos     -MOS_Technologies -MOS_Technologies small"
  "tek     -Tektronix '-Tektronix -ignore-checksums' small"
)
printf '%-8s %-9s %10s %10s %7s\n' dialect direction zevode-cli srec_cat ratio
for line in "${dialects[@]}"; do
  eval "set -- $line"
  name=$1 writeAs=$2 readAs=$3 image=$4.bin
  size=$(stat -c %s "$image")
  "$cli" convert "$image" "$name.hex" --format "$name" --size "$size"
  ours=$(median_ms "$cli" convert "$image" out.hex --format "$name" --size "$size")
  # shellcheck disable=SC2086
  theirs=$(median_ms srec_cat "$image" -binary -o out2.hex $writeAs)
  printf '%-8s %-9s %10s %10s %7s\n' "$name" write "$ours" "$theirs" "$(echo "scale=2; $ours / $theirs" | bc)"
  ours=$(median_ms "$cli" convert "$name.hex" out.bin --format bin --size "$size")
  # shellcheck disable=SC2086
  theirs=$(median_ms srec_cat "$name.hex" $readAs -o out2.bin -binary)
  printf '%-8s %-9s %10s %10s %7s\n' "$name" read "$ours" "$theirs" "$(echo "scale=2; $ours / $theirs" | bc)"
done
