# Puts the shipped files into the demo working directory; sourced by
# demo.sh and by its test. A file the user has changed there is theirs:
#
#   place_shipped_file SHIPPED TARGET
#
# copies SHIPPED to TARGET when TARGET is missing, or when TARGET is still
# the copy placed last time (kept beside it as .NAME.shipped) and the
# shipped file has changed since. Any other TARGET stays as it is.
place_shipped_file() {
  local shipped=$1 target=$2
  local placed
  placed="$(dirname "$target")/.$(basename "$target").shipped"
  [ -f "$shipped" ] || return 0
  if [ -e "$target" ]; then
    if cmp -s "$shipped" "$target"; then
      # The shipped file itself: whatever placed it, it is not the user's.
      cmp -s "$shipped" "$placed" || cp "$shipped" "$placed"
      return 0
    fi
    [ -f "$placed" ] && cmp -s "$target" "$placed" || return 0
  fi
  cp "$shipped" "$target"
  cp "$shipped" "$placed"
}
