#!/usr/bin/env bash
# The native window under Wine on a virtual X display: zevode.exe starts in a
# fresh folder with the demo KORVEX.INI (the simulated box) and EEP_LIST.CSV,
# takes "Leertest" (a click on the button, Return on its boxes), is moved and
# closed with Alt+F4 (Return on the socket reminder), and must then have ended
# and written its new place into KORVEX.INI. A picture of the window with the
# blank check's answer is left in the screenshot file.
#   windows-window-test.sh ZEVODE.EXE FOLDER [SCREENSHOT]
# Needs wine, xvfb-run, xdotool and ImageMagick's import; WINEPREFIX as the
# caller set it.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  top=$(cd "$(dirname "$0")/.." && pwd)
  exe=$(realpath "$1")
  folder=$(realpath -m "$2")
  shot=$(realpath -m "${3:-$folder/window.png}")
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$top/data/KORVEX.INI" "$top/data/EEP_LIST.CSV" "$folder/"
  exec timeout 480 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$exe" "$folder" "$shot"
fi
exe=$2
folder=$3
shot=$4
cd "$folder"

fail() {
  echo "windows-window-test: $*" >&2
  [ -s wine.out ] && sed 's/^/  wine: /' wine.out >&2
  exit 1
}
# The first X window whose name matches, waiting up to $2 seconds.
window() {
  local i id
  for ((i = 0; i < $2 * 4; i++)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.25
  done
  return 1
}
gone() {
  local i
  for ((i = 0; i < $2 * 4; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  return 1
}
# Return on the box titled with the program's name, once it is up.
answer() {
  window '^zevode$' "$1" >/dev/null || fail "no box: $2"
  sleep 0.5
  [ "${3:-}" = shot ] && import -window root "$shot"
  xdotool key Return
  gone '^zevode$' 10 || fail "the box stays: $2"
}

wine "$exe" >wine.out 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
# A loaded machine starts Wine's first window slowly.
main=$(window '^ZEVode V' 180) || fail "no main window"
sleep 1
# The button "Leertest" lies at 56, 36 (48 x 15) of 264 x 146 dialog units.
read -r width height < <(xdotool getwindowgeometry "$main" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
xdotool mousemove --window "$main" $((width * 80 / 264)) $((height * 43 / 146)) click 1
answer 20 "the blank check's header box"
answer 60 "the blank check's answer" shot

xdotool windowmove "$main" 200 150
sleep 1
# A click on the status line gives the window the keyboard.
xdotool mousemove --window "$main" $((width * 150 / 264)) $((height * 12 / 146)) click 1
sleep 0.5
xdotool key alt+F4
answer 20 "the socket reminder"
for ((i = 0; i < 40; i++)); do
  kill -0 $program 2>/dev/null || break
  sleep 0.25
done
kill -0 $program 2>/dev/null && fail "the program has not ended"
wait $program || fail "the program ended with status $?"
grep -q '^X-Koord=' KORVEX.INI || fail "KORVEX.INI was not written on closing"
grep -q '^X-Koord=10$' KORVEX.INI && fail "the window's new place is not in KORVEX.INI"
grep '^[XY]-Koord=' KORVEX.INI
echo "windows-window-test: the window came up, took Leertest, closed and kept its place"
