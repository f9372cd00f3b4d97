#!/usr/bin/env bash
# An autoplayed level that cannot load leaves through the load-failure window and exits 1, saying so:
# autoplay_load_failure.sh BIN_DIR. Runs in a fresh data folder under the current directory.
set -uo pipefail
bin=$1
work=$(pwd)/autoplay-load-failure
rm -rf "$work" && mkdir -p "$work"
# Nothing answers on port 1 of the loopback: the configuration falls back to the packaged copies and
# the level package cannot be downloaded.
"$bin/mira" --headless --server http://127.0.0.1:1 --data-dir "$work/data" --autoplay level >"$work/out.log" 2>&1
code=$?
fail() {
  echo "$1"
  tail -n 30 "$work/out.log"
  exit 1
}
grep -q "autoplay: the level did not load; leaving through the load-failure window" "$work/out.log" ||
  fail "no load-failure line"
grep -q "autoplay: level not won" "$work/out.log" || fail "the run did not get back home"
[[ $code -eq 1 ]] || fail "exit code $code, expected 1"
echo "autoplay left through the load-failure window with exit code 1"
