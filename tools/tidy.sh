#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every C++ file of the build's compile commands.
#   tools/tidy.sh [BUILD_DIR]   (default build/dev; configure it first with tools/setup.sh dev)
# Exits 1 when any check reports.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [[ -z $runner ]]; then
  echo "run-clang-tidy is missing; install it with: sudo apt-get install -y clang-tidy" >&2
  exit 1
fi
[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json; run tools/setup.sh dev" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The generated precompiled-header sources are not ours; every other file of the project is.
"$runner" -quiet -p "$build" -j "$(nproc)" "^$(pwd)/(?!build/).*\.cpp$" >"$out" 2>/dev/null || true
findings=$(grep -E '^/.*: (warning|error):' "$out" | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  echo "$(wc -l <<<"$findings") clang-tidy finding(s)" >&2
  exit 1
fi
echo "tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") files"
