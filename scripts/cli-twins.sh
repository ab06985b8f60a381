#!/usr/bin/env bash
# zevode-cli of the Linux build and zevode-cli.exe of the Windows build under
# Wine, each in a working directory of its own with the simulated box: one
# program, verify and read round in each of the nine formats. The chip images,
# the files read, the notices and the exit statuses must be the same, byte
# for byte.
#
#   cli-twins.sh LINUX_CLI WINDOWS_CLI WORK_DIR
#
# Wine is taken from the environment (WINEPREFIX, WINEDEBUG).
set -euo pipefail
linuxCli=$1 windowsCli=$2 work=$3
top=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows" "$work/source"

for side in linux windows; do
  cp "$top/data/EEP_LIST.CSV" "$work/$side/"
  printf '[Simulator]\nEnabled=1\nImage=sim-chip.bin\nSpeed=fast\n' > "$work/$side/KORVEX.INI"
done
# 32 KB of varied bytes with a blank kilobyte at the end, which a read without
# --ff-save leaves out.
LC_ALL=C awk 'BEGIN { x = 7; for (i = 0; i < 31744; i++) { x = (x * 1103515245 + 12345) % 2147483648; printf "%c", int(x / 65536) % 256 } }' \
  > "$work/source/pattern.bin"
head -c 1024 /dev/zero | tr '\0' '\377' >> "$work/source/pattern.bin"

run() {  # SIDE ARGUMENTS...: runs one side's zevode-cli in its directory, notes status and stderr
  local side=$1
  shift
  local status=0
  if [ "$side" = linux ]; then
    (cd "$work/linux" && "$linuxCli" "$@") 2> "$work/linux/err" || status=$?
  else
    (cd "$work/windows" && timeout 300 wine "$windowsCli" "$@") 2> "$work/windows/err" || status=$?
  fi
  echo "$status" > "$work/$side/status"
}

same() {  # WHAT FILE...: the file of both sides is byte for byte the same
  local what=$1
  shift
  for file in "$@"; do
    if ! cmp "$work/linux/$file" "$work/windows/$file"; then
      echo "cli-twins: $what: $file differs" >&2
      exit 1
    fi
  done
}

formats="bin intel8 intel32 mcs86 s1 s2 s3 mos tek"
for format in $formats; do
  (cd "$work/linux" && "$linuxCli" -q convert ../source/pattern.bin "../source/image.$format" --format "$format" --size 32K)
  for side in linux windows; do
    rm -f "$work/$side/sim-chip.bin"
    cp "$work/source/image.$format" "$work/$side/"
    run "$side" -q --yes program AT28C256 "image.$format"
  done
  same "program $format" status err sim-chip.bin
  cmp -s "$work/source/pattern.bin" "$work/linux/sim-chip.bin" || { echo "cli-twins: $format: chip differs from the image" >&2; exit 1; }
  for side in linux windows; do run "$side" -q --yes verify AT28C256 "image.$format"; done
  same "verify $format" status err
  for side in linux windows; do run "$side" -q --yes read AT28C256 "read.$format" --format "$format"; done
  same "read $format" status err "read.$format"
  for side in linux windows; do run "$side" -q --yes read AT28C256 "full.$format" --format "$format" --ff-save; done
  same "read --ff-save $format" status err "full.$format"
  # convert leaves the blank end out as a read without --ff-save does.
  cmp -s "$work/source/image.$format" "$work/linux/read.$format" || { echo "cli-twins: $format: read differs from the file programmed" >&2; exit 1; }
  echo "cli-twins: $format: program, verify, read identical"
done
