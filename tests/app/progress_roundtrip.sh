#!/usr/bin/env bash
# Progress kept across a restore: progress_roundtrip.sh BIN_DIR SERVER_ROOT SCRIPT_DIR [mira options]. A stored
# player wins a level and chooses a look, saves from the settings popup, plays on (two levels, a task);
# changed and truncated copies of the file are refused by `mira --import-progress` and by the popup, and
# nothing changes; then the saved file is restored through the popup and the progress is the saved one
# again, setting for setting. Headless runs against a local mira-server, in one data folder.
set -euo pipefail
bin=$1 root=$2 scripts=$3
shift 3
options=("$@")
source "$(dirname "$0")/local_server.sh"
serve_in_fresh_folder "$bin" "$root" progress
data=$work/data
fail() {
  echo "$1"
  [[ -n ${2:-} ]] && tail -n 30 "$2"
  exit 1
}
run() { play_logged "$1" "$2" --language English "${options[@]}"; } # run NAME SCRIPT
export_to() { "$bin/mira" --data-dir "$data" --export-progress "$1" >/dev/null || fail "exporting to $1 failed"; }
refused() { # refused FILE REASON: the import exits 1 naming the reason, and the stored progress is as before
  "$bin/mira" --data-dir "$data" --import-progress "$1" >"$work/import.log" 2>&1 && fail "$1 was taken" "$work/import.log"
  grep -q "$2" "$work/import.log" || fail "$1 was refused without \"$2\"" "$work/import.log"
  export_to "$work/now.json"
  cmp -s "$work/later.json" "$work/now.json" || fail "refusing $1 changed the progress"
}

# A folder without a store (a mistyped --data-dir) gives no backup: restoring an empty one would wipe the progress.
"$bin/mira" --data-dir "$work/elsewhere" --export-progress "$work/empty.json" >"$work/empty.log" 2>&1 &&
  fail "a folder without a store was exported" "$work/empty.log"
[[ ! -e $work/empty.json ]] || fail "a folder without a store left a backup"
run prelude "$scripts/player-prelude.script"
run save "$scripts/progress-save.script"
[[ -f $data/progress.json ]] || fail "the popup wrote no progress.json" "$work/save.log"
cp "$data/progress.json" "$work/saved.json"
run more "$scripts/progress-more.script"
export_to "$work/later.json"
cmp -s "$work/saved.json" "$work/later.json" && fail "playing on changed nothing"

sed 's/"HuntPlayLevel": 2/"HuntPlayLevel": 9/' "$work/saved.json" >"$work/tampered.json"
cmp -s "$work/saved.json" "$work/tampered.json" && fail "the tampered copy is the saved one"
refused "$work/tampered.json" "checksum does not match"
head -c 300 "$work/saved.json" >"$work/truncated.json"
refused "$work/truncated.json" "truncated or damaged"
cp "$work/tampered.json" "$data/progress.json"
run refused "$scripts/progress-refused.script"
export_to "$work/now.json"
cmp -s "$work/later.json" "$work/now.json" || fail "the popup's refusal changed the progress"

cp "$work/saved.json" "$data/progress.json"
run restore "$scripts/progress-restore.script"
grep -q "progress restored" "$work/restore.log" || fail "the popup restored nothing" "$work/restore.log"
export_to "$work/restored.json"
cmp -s "$work/saved.json" "$work/restored.json" ||
  { diff "$work/saved.json" "$work/restored.json"; fail "the restored progress is not the saved one"; }
run restored "$scripts/progress-restored.script"
echo "progress saved, refused when changed or truncated, and restored setting for setting"
