#!/usr/bin/env bash
# Plays a script headless against a local mira-server: run_script.sh BIN_DIR SERVER_ROOT SCRIPT [mira options]
# Runs in a fresh data folder under the current directory; exits with mira's code. With PRELUDE set to a
# script, that script runs first in the same data folder (to store a player's progress before a start).
set -euo pipefail
bin=$1 root=$2 script=$3
shift 3
source "$(dirname "$0")/local_server.sh"
serve_in_fresh_folder "$bin" "$root" "$(basename "$script" .script)"
if [[ -n ${PRELUDE:-} ]]; then
  play_logged prelude "$PRELUDE" "$@"
fi
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$script" "$@"
