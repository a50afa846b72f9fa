#!/usr/bin/env bash
# The whole tool in a real X server against the fake resolver: a link with
# '&' and '#' typed into the link box reaches the resolver exactly, the reply
# shows, and a double click on the new row puts its address, without spaces,
# on the clipboard, where another program reads it.
#   resolve_test.sh PROGRAM FAKE-RESOLVER [SCREENSHOT.png]
set -euo pipefail
program=$1
fake_resolver=$2
screenshot=${3:-}
source "$(dirname "$0")/x_session.sh"
start_x_server
start_fake_resolver "$fake_resolver"

"$program" "$resolver_url" 2>/dev/null &
program_pid=$!
pids+=("$program_pid")
window=$(xdotool search --sync --onlyvisible --name 'Zolvant' | head -n 1)

# Into the link box (134,39 in the window), then press "解析" (308,210, 78 x 34).
xdotool mousemove --window "$window" 200 54 click 1
xdotool type --delay 10 'https://pan.baidu.com/s/1x&pwd=ab#top'
xdotool mousemove --window "$window" 347 227 click 1

expected='GET /baidu/?url=https%3A%2F%2Fpan.baidu.com%2Fs%2F1x%26pwd%3Dab%23top HTTP/1.1'
eventually test -s "$work/requests" || fail "the resolver received nothing"
[ "$(head -n 1 "$work/requests")" = "$expected" ] ||
  fail "request line '$(head -n 1 "$work/requests")'"

# Row 1 of the list (14,76; a 30-pixel title bar, rows of 40).
xdotool mousemove --window "$window" 114 126 click --repeat 2 --delay 80 1
copied() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
eventually copied 'http://d.pcs.example.com/file/9e107d9d?fid=123' ||
  fail "clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"

[ -z "$screenshot" ] || import -window "$window" "$screenshot"

xdotool mousemove --window "$window" 467 11 click 1
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "resolve test passed"
