# Sourced by the scripts that need a private X server (Xvfb): start_x_server
# starts one on a free display that it picks itself, exports DISPLAY for it
# and leaves the server's process id in x_server_pid.
start_x_server() {
  coproc XVFB { exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null; }
  x_server_pid=$XVFB_PID
  local display
  read -r display <&"${XVFB[0]}"
  export DISPLAY=":$display"
}
