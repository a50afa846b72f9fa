#!/usr/bin/env bash
# The built program in a real X server: its window opens at 50,50 with
# 487 x 296 pixels and its title, looks skinned, drags by its title bar, and
# closing it with the skin's close button ends the program with code 0.
#   window_test.sh PROGRAM SCREENSHOT-TOOL
set -euo pipefail
program=$1
screenshot=$2
source "$(dirname "$0")/x_session.sh"

# The look: the screenshot tool opens the program in its own X server.
"$screenshot" "$work/window.png" "$program"
[ "$(identify -format '%wx%h' "$work/window.png")" = 487x296 ] || fail "picture size"
pixel() { convert "$work/window.png" -format "%[hex:p{$1,$2}]" info:; }
[ "$(pixel 240 3)" = 70B92F ] || fail "title bar is not the skin's green: $(pixel 240 3)"

start_x_server
"$program" &
program_pid=$!
pids+=("$program_pid")

window=$(xdotool search --sync --onlyvisible --name 'Zolvant' | head -n 1)
geometry() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'; }
[ "$(geometry)" = "50,50 487x296" ] || fail "geometry $(geometry)"
title=$(xdotool getwindowname "$window")
expected_title="$(printf '%37s' '')Zolvant  by Quenmire"
[ "$title" = "$expected_title" ] || fail "title '$title'"

# Drag by the title bar (from 150,12 in the window) 40 right and 30 down,
# in screen coordinates, as the window moves along.
xdotool mousemove 200 62 mousedown 1
xdotool mousemove 220 77
xdotool mousemove 240 92 mouseup 1
# The program moves its window as it reads the pointer's moves: wait for it.
moved() { [ "$(geometry)" = "90,80 487x296" ]; }
eventually moved || fail "after dragging: $(geometry)"

# The close button is the rightmost 27 by 22 picture, 6 pixels from the edge.
xdotool mousemove --window "$window" 467 11 click 1
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "window test passed"
