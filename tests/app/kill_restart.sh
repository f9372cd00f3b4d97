#!/usr/bin/env bash
# Plays FIRST until it writes the screenshot MARKER, kills the game there (SIGKILL, no chance to save),
# then plays SECOND in the same data folder against the same local mira-server.
# Usage: kill_restart.sh BIN_DIR SERVER_ROOT FIRST MARKER SECOND [mira options]
set -euo pipefail
bin=$1 root=$2 first=$3 marker=$4 second=$5
shift 5
source "$(dirname "$0")/local_server.sh"
serve_in_fresh_folder "$bin" "$root" "$(basename "$second" .script)"
game=
# The game too, if the first run is still alive when this script ends.
trap 'kill $server 2>/dev/null || true; [[ -n $game ]] && kill -9 $game 2>/dev/null || true' EXIT
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$first" "$@" >"$work/first.log" 2>&1 &
game=$!
for _ in $(seq 1200); do
  [[ -s $marker ]] && break
  kill -0 $game 2>/dev/null || { echo "the first run ended before $marker:"; tail -n 20 "$work/first.log"; exit 1; }
  sleep 0.05
done
[[ -s $marker ]] || { echo "the first run never wrote $marker"; exit 1; }
kill -9 $game
wait $game 2>/dev/null || true
game=
echo "killed the first run at $marker"
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$second" "$@"
