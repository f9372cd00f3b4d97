#!/usr/bin/env bash
# With no network at all, a fresh install wins level 1 from the copy packaged with the game, and an
# autoplayed level that cannot load leaves through the load-failure window and exits 1, saying so:
# autoplay_load_failure.sh BIN_DIR. Runs in fresh data folders under the current directory.
set -uo pipefail
bin=$1
work=$(pwd)/autoplay-load-failure
rm -rf "$work" && mkdir -p "$work"
fail() {
  echo "$1"
  tail -n 30 "$2"
  exit 1
}
# Nothing answers on port 1 of the loopback: the configuration falls back to the packaged copies and
# no level package can be downloaded. The first levels ship with the game; a player at level 4 has
# none packaged.
"$bin/mira" --headless --server http://127.0.0.1:1 --data-dir "$work/fresh" --autoplay level >"$work/fresh.log" 2>&1 ||
  fail "a fresh install did not win level 1 without the network" "$work/fresh.log"
grep -q "playing g1-01-kitchen from the copy packaged with the game" "$work/fresh.log" ||
  fail "level 1 did not come from the packaged copy" "$work/fresh.log"
printf 'set-setting HuntPlayLevel int 4\nquit\n' >"$work/level4.script"
"$bin/mira" --headless --server http://127.0.0.1:1 --data-dir "$work/data" --script "$work/level4.script" \
  >"$work/prelude.log" 2>&1 || fail "storing level 4 failed" "$work/prelude.log"
"$bin/mira" --headless --server http://127.0.0.1:1 --data-dir "$work/data" --autoplay level >"$work/out.log" 2>&1
code=$?
grep -q "autoplay: the level did not load; leaving through the load-failure window" "$work/out.log" ||
  fail "no load-failure line" "$work/out.log"
grep -q "autoplay: level not won" "$work/out.log" || fail "the run did not get back home" "$work/out.log"
[[ $code -eq 1 ]] || fail "exit code $code, expected 1" "$work/out.log"
echo "without the network level 1 played from the packaged copy, and level 4 left through the load-failure window"
