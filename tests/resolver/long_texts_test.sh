#!/usr/bin/env bash
# The whole tool in a real X server with texts far longer than its boxes: after
# a resolve whose reply holds a 4 MiB name, a double click on the new row puts
# its address on the clipboard, where another program reads it; a 1 MiB link
# pasted into the link box leaves the window answering the keys that follow,
# and a copy of the box's text carries all of it; 1 MiB of emoji pasted over it
# comes in as "?" each, the window still answering.
#   long_texts_test.sh PROGRAM FAKE-RESOLVER
set -euo pipefail
program=$1
fake_resolver=$2
source "$(dirname "$0")/x_session.sh"
start_x_server
start_fake_resolver "$fake_resolver" $((4 << 20))

"$program" "$resolver_url" 2>/dev/null &
pids+=("$!")
window=$(xdotool search --sync --onlyvisible --name 'Zolvant' | head -n 1)

# Press "解析" (308,210, 78 x 34), then double-click row 1 of the list (14,76;
# a 30-pixel title bar, rows of 40).
xdotool mousemove --window "$window" 347 227 click 1
xdotool mousemove --window "$window" 114 126 click --repeat 2 --delay 80 1
copied() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
eventually copied 'http://d.pcs.example.com/file/9e107d9d?fid=123' ||
  fail "clipboard holds '$(xclip -o -selection clipboard 2>/dev/null | head -c 100)'"

# A 1 MiB link on the clipboard, pasted into the link box (134,39 in the
# window); then "X" typed after it, and the box's whole text copied back.
head -c $((1 << 20)) /dev/zero | tr '\0' l | xclip -selection clipboard
xdotool mousemove --window "$window" 200 54 click 1 key ctrl+v type X
xdotool key ctrl+a ctrl+c
whole_link_copied() {
  xclip -o -selection clipboard >"$work/copied" 2>/dev/null &&
    [ "$(wc -c <"$work/copied")" -eq $(((1 << 20) + 1)) ] && [ "$(tr -d l <"$work/copied")" = X ]
}
eventually whole_link_copied ||
  fail "clipboard holds $(xclip -o -selection clipboard 2>/dev/null | wc -c) bytes"

# 1 MiB of emoji, which GBK lacks, pasted over the whole box: within a few
# seconds each of them is in it as "?", as a copy of the box shows.
head -c $((1 << 18)) /dev/zero | tr '\0' e | sed $'s/e/\xF0\x9F\x98\x80/g' |
  xclip -selection clipboard
xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
emoji_replaced() {
  xclip -o -selection clipboard >"$work/copied" 2>/dev/null &&
    [ "$(wc -c <"$work/copied")" -eq $((1 << 18)) ] && [ -z "$(tr -d '?' <"$work/copied")" ]
}
eventually emoji_replaced ||
  fail "clipboard holds $(xclip -o -selection clipboard 2>/dev/null | head -c 40)..."
echo "long texts test passed"
