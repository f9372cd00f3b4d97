#!/usr/bin/env bash
# Autoplays headless against a local mira-server in a fresh data folder: run_autoplay.sh BIN_DIR SERVER_ROOT
# WHAT [mira options] (WHAT: level or day). Prints mira's autoplay lines; exits with mira's code.
set -euo pipefail
bin=$1 root=$2 what=$3
shift 3
work=$(pwd)/autoplay-$what
rm -rf "$work" && mkdir -p "$work"
"$bin/mira-server" --port 0 --root "$root" >"$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
address=
for _ in $(seq 100); do
  address=$(sed -n 's/^mira-server listening on \(.*\)$/\1/p' "$work/server.log" | head -n 1)
  [[ -n $address ]] && break
  sleep 0.05
done
[[ -n $address ]] || { echo "mira-server did not start"; exit 1; }
cd "$work"
status=0
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --autoplay "$what" "$@" >"$work/run.log" 2>&1 ||
  status=$?
grep '^autoplay' "$work/run.log" || true
exit $status
