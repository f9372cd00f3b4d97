#!/usr/bin/env bash
# Autoplays headless against a local mira-server in a fresh data folder: run_autoplay.sh BIN_DIR SERVER_ROOT
# WHAT [mira options] (WHAT: level or day). Prints mira's autoplay lines; exits with mira's code.
set -euo pipefail
bin=$1 root=$2 what=$3
shift 3
work=$(pwd)/autoplay-$what
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/local_server.sh"
server=
trap 'kill $server 2>/dev/null || true' EXIT
start_local_server "$bin" "$root" "$work"
cd "$work"
status=0
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --autoplay "$what" "$@" >"$work/run.log" 2>&1 ||
  status=$?
grep -E '^(info: )?autoplay' "$work/run.log" || true
exit $status
