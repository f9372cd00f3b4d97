#!/usr/bin/env bash
# Installs what is missing, builds the release preset, starts mira-server on a free loopback port and plays.
# Without a display the game runs headless for 10 seconds of game time and writes a screenshot.
# Extra arguments go to mira.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh release
bin=build/release/bin
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 18080)
server_pid=
if [[ -x $bin/mira-server ]]; then
  "$bin/mira-server" --port "$port" --root build/release/content/server &
  server_pid=$!
  trap '[[ -n $server_pid ]] && kill $server_pid 2>/dev/null' EXIT
  args=(--server "http://127.0.0.1:$port")
else
  args=()
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "$bin/mira" "${args[@]}" "$@"
else
  echo "No display: running headless; screenshot in build/release/mira-headless.png"
  "$bin/mira" --headless --seconds 10 --screenshot build/release/mira-headless.png "${args[@]}" "$@"
fi
