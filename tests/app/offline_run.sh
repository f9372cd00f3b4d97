#!/usr/bin/env bash
# Offline play: offline_run.sh BIN_DIR SERVER_ROOT SCRIPT_DIR [mira options]. A stored player wins level 1
# against a local mira-server (the next level is fetched meanwhile); then, with the server stopped, level 2
# starts from the menu and plays from the package cache. Prints the time from the play button to the
# playable map for the cold download and the warm cache.
set -euo pipefail
bin=$1 root=$2 scripts=$3
shift 3
options=("$@")
source "$(dirname "$0")/local_server.sh"
serve_in_fresh_folder "$bin" "$root" offline
play_logged prelude "$scripts/player-prelude.script" "${options[@]}"
play_logged online "$scripts/offline-win.script" "${options[@]}"
kill "$server"
wait "$server" 2>/dev/null || true
server=
play_logged offline "$scripts/offline-play.script" "${options[@]}"
# "MIRA: frames LABEL: ... N ms since start"
ms() { sed -n "s/.*frames $2: .*, \([0-9]*\) ms since start/\1/p" "$work/$1.log" | head -n 1; }
echo "play button to playable map: cold download $(($(ms online playable) - $(ms online press))) ms," \
  "warm cache $(($(ms offline playable) - $(ms offline press))) ms"
grep -h "GameController: playing" "$work/online.log" "$work/offline.log"
