#!/usr/bin/env bash
# Runs a test program on Qt's X11 platform in a private X server (Xvfb).
#   x_test.sh TEST-PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../resolver/x_session.sh"
start_x_server
QT_QPA_PLATFORM=xcb "$@"
