#!/usr/bin/env bash
# Draws the program's pictures (our own artwork) with ImageMagick. Needed only
# when the artwork changes; the PNG files are committed.
#   zevode-icon.png  application icon (64 x 64)
#   socket.png       main-window picture: the programmer's socket with a chip (75 x 75, 16 colours)
#   busy.png         companion-window picture: a chip being written (64 x 64, 16 colours)
#   <icons>/<size>/zevode.png  the same icon in the freedesktop sizes, for the desktop entry
set -euo pipefail
out=${1:-"$(dirname "$0")/../src/gui/pictures"}
icons=${2:-"$(dirname "$0")/../dist/icons"}
mkdir -p "$out"

# Icon: a black DIP chip seen from above, pins left and right, a notch, a yellow Z.
# Drawn on a 64-unit grid, scaled to the requested size so that every size
# is drawn rather than resampled.
draw_icon() {  # size file [extra options]
  local size=$1 file=$2
  shift 2
  local s
  s=$(awk "BEGIN { print $size / 64 }")
  convert -size "${size}x${size}" xc:none \
    -fill '#b8b8b8' -draw "scale $s,$s rectangle 6,12 16,16 rectangle 6,22 16,26 rectangle 6,32 16,36 rectangle 6,42 16,46 rectangle 6,52 16,56" \
    -fill '#b8b8b8' -draw "scale $s,$s rectangle 48,12 58,16 rectangle 48,22 58,26 rectangle 48,32 58,36 rectangle 48,42 58,46 rectangle 48,52 58,56" \
    -fill '#1e1e1e' -draw "scale $s,$s roundrectangle 14,6 50,62 4,4" \
    -fill '#4a4a4a' -draw "scale $s,$s circle 32,10 32,13" \
    -stroke '#ffc400' -strokewidth 5 -draw "scale $s,$s line 22,24 42,24" -draw "scale $s,$s line 41,25 23,47" \
    -draw "scale $s,$s line 22,48 42,48" \
    "$@" "$file"
}
draw_icon 64 "$out/zevode-icon.png"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/$size"
  # Without time stamps, so that drawing again changes no committed byte.
  draw_icon "$size" "PNG32:$icons/$size/zevode.png" -strip -define png:exclude-chunks=date,time
done

# Socket: the blue programmer box, a green ZIF socket with its lever, a chip inside.
convert -size 75x75 xc:'#d4d0c8' \
  -fill '#1f4e9c' -draw "roundrectangle 2,2 72,72 6,6" \
  -fill '#2e8b3a' -draw "rectangle 14,8 60,68" \
  -fill '#1e6b2a' -draw "rectangle 17,11 57,65" \
  -fill '#c0c0c0' -draw "rectangle 10,6 13,40" -fill '#ff2020' -draw "circle 11,6 11,9" \
  -fill '#202020' -draw "rectangle 24,18 50,62" \
  -fill '#606060' -draw "circle 37,22 37,24" \
  -fill '#e0e0e0' -draw "rectangle 20,21 23,23 rectangle 20,29 23,31 rectangle 20,37 23,39 rectangle 20,45 23,47 rectangle 20,53 23,55 rectangle 51,21 54,23 rectangle 51,29 54,31 rectangle 51,37 54,39 rectangle 51,45 54,47 rectangle 51,53 54,55" \
  -fill '#ffd000' -draw "circle 64,64 64,67" \
  +dither -colors 16 -type Palette "PNG8:$out/socket.png"

# Busy: a chip with a lightning bolt over it: the chip is being written.
convert -size 64x64 xc:'#d4d0c8' \
  -fill '#a0a0a0' -draw "rectangle 8,14 18,17 rectangle 8,24 18,27 rectangle 8,34 18,37 rectangle 8,44 18,47 rectangle 46,14 56,17 rectangle 46,24 56,27 rectangle 46,34 56,37 rectangle 46,44 56,47" \
  -fill '#202020' -draw "roundrectangle 16,8 48,56 3,3" \
  -fill '#505050' -draw "circle 32,12 32,14" \
  -fill '#ffd000' -stroke '#b08000' -strokewidth 1 -draw "polygon 36,14 24,34 31,34 27,50 41,28 34,28 38,14" \
  +dither -colors 16 -type Palette "PNG8:$out/busy.png"
