#!/usr/bin/env bash
# Plays a script headless against a local mira-server: run_script.sh BIN_DIR SERVER_ROOT SCRIPT [mira options]
# Runs in a fresh data folder under the current directory; exits with mira's code. With PRELUDE set to a
# script, that script runs first in the same data folder (to store a player's progress before a start).
set -euo pipefail
bin=$1 root=$2 script=$3
shift 3
work=$(pwd)/$(basename "$script" .script)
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
[[ -n $address ]] || { echo "mira-server did not start"; cat "$work/server.log"; exit 1; }
cd "$work"
if [[ -n ${PRELUDE:-} ]]; then
  "$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$PRELUDE" "$@" >"$work/prelude.log" 2>&1 ||
    { echo "the prelude failed:"; cat "$work/prelude.log"; exit 1; }
fi
"$bin/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$script" "$@"
