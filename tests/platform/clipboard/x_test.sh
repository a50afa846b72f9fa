#!/usr/bin/env bash
# Runs a test program on Qt's X11 platform in a private X server (Xvfb).
#   x_test.sh TEST-PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../../tools/x_server.sh"
start_x_server
trap 'kill "$x_server_pid" 2>/dev/null || true' EXIT
QT_QPA_PLATFORM=xcb "$@"
