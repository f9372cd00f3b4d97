#!/usr/bin/env bash
# Installs what is missing, builds what it runs (the game, the server and the content of the release preset;
# tests and benchmarks stay with their presets), starts mira-server on a free loopback port and plays.
# Without a display the game runs headless for 10 seconds of game time and writes a screenshot.
# Extra arguments go to mira.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh release play
bin=build/release/bin
args=()
server_pid=
if [[ -x $bin/mira-server ]]; then
  log=$(mktemp)
  "$bin/mira-server" --port 0 >"$log" 2>&1 &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null; rm -f "$log"' EXIT
  # The server prints its address as its first line.
  for _ in $(seq 50); do
    address=$(sed -n 's/^mira-server listening on \(.*\)$/\1/p' "$log" | head -n 1)
    [[ -n $address ]] && break
    sleep 0.1
  done
  if [[ -n ${address:-} ]]; then
    args+=(--server "http://$address")
  else
    echo "mira-server did not start; playing with the packaged content only" >&2
  fi
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "$bin/mira" "${args[@]}" "$@"
else
  echo "No display: running headless; screenshot in build/release/mira-headless.png"
  "$bin/mira" --headless --seconds 10 --screenshot build/release/mira-headless.png "${args[@]}" "$@"
fi
