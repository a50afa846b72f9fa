# Sourced by the real-X-server tests: a work folder and the processes to end
# on exit (the X server too, once started), a way to fail, a way to wait,
# start_x_server for a private X server and a fake resolver on a free port.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/x_server.sh"
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" ${x_server_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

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

# Starts the fake resolver ($1, with any further arguments after its port) on
# a free port: its request lines go to $work/requests, and its address, once
# it listens, to resolver_url.
start_fake_resolver() {
  mkfifo "$work/listening"
  "$1" 0 "${@:2}" 2>"$work/listening" >"$work/requests" &
  pids+=("$!")
  local listening
  exec {listening}<"$work/listening"
  read -r _ _ _ resolver_url <&"$listening"
}
