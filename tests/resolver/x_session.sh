# Sourced by the real-X-server tests: a work folder and the processes to end
# on exit, a way to fail, a way to wait, and a private X server (Xvfb) that
# picks a free display.
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to about five seconds for a command to succeed.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_x_server() {
  coproc XVFB { exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null; }
  pids+=("$XVFB_PID")
  local display
  read -r display <&"${XVFB[0]}"
  export DISPLAY=":$display"
}
