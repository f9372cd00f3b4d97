#!/usr/bin/env bash
# Autoplays headless against a local mira-server in a fresh data folder: run_autoplay.sh BIN_DIR SERVER_ROOT
# WHAT [mira options] (WHAT: level or day). Prints mira's autoplay lines; exits with mira's code.
set -euo pipefail
bin=$1 root=$2 what=$3
shift 3
source "$(dirname "$0")/local_server.sh"
serve_in_fresh_folder "$bin" "$root" "autoplay-$what"
status=0
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --autoplay "$what" "$@" >"$work/run.log" 2>&1 ||
  status=$?
grep -E '^(info: )?autoplay' "$work/run.log" || true
exit $status
