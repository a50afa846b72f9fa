#!/usr/bin/env bash
# The link box and the X primary selection, in a real X server: text selected
# with the mouse becomes the primary selection, which another program reads,
# and a middle click pastes what another program put there.
#   selection_test.sh PROGRAM FAKE-RESOLVER
set -euo pipefail
program=$1
fake_resolver=$2
source "$(dirname "$0")/x_session.sh"
start_x_server
start_fake_resolver "$fake_resolver"

"$program" "$resolver_url" 2>/dev/null &
pids+=("$!")
window=$(xdotool search --sync --onlyvisible --name 'Zolvant' | head -n 1)

# Into the link box (134,39 in the window, 338 x 29), then a triple click on
# its line selects it.
xdotool mousemove --window "$window" 200 54 click 1 type 'pan link'
sleep 1  # so that the clicks that follow make no double click with the first
xdotool click --repeat 3 --delay 80 1
primary_holds() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }
eventually primary_holds 'pan link' ||
  fail "primary selection holds '$(xclip -o -selection primary 2>/dev/null)'"

# Another program's text, middle-clicked in right of the text: it goes in at the end.
printf ' and more' | xclip -selection primary
xdotool mousemove --window "$window" 460 54 click 2
xdotool key ctrl+a ctrl+c
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
eventually clipboard_holds 'pan link and more' ||
  fail "clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"

# "pan" double-clicked, then dragged right of the text: it moves there.
sleep 1
xdotool mousemove --window "$window" 145 54 click --repeat 2 --delay 80 1
sleep 1
xdotool mousedown 1 mousemove_relative 10 0 sleep 0.2 mousemove --window "$window" 460 54 \
  sleep 0.2 mousemove_relative 5 0 sleep 0.2 mouseup 1
xdotool key ctrl+a ctrl+c
eventually clipboard_holds ' link and morepan' ||
  fail "clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"
echo "selection test passed"
