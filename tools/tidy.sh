#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every C++ file of the project, tests and benchmarks too.
#   tools/tidy.sh
# Configures build/tidy for its compile commands (without precompiled headers, which clang cannot read from
# GCC; nothing is built there). Exits 1 when any check reports.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [[ -z $runner ]]; then
  echo "run-clang-tidy is missing; install it with: sudo apt-get install -y clang-tidy" >&2
  exit 1
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRA_TEST_PCH=OFF -DMIRA_CCACHE=OFF >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The generated precompiled-header sources are not ours; every other file of the project is.
"$runner" -quiet -p "$build" -j "$(nproc)" "^$(pwd)/(?!build/).*\.cpp$" >"$out" 2>/dev/null || true
# One line per finding (a header's findings come once, not once per file that includes it).
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '^/.*: (warning|error): ' | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  echo "$(wc -l <<<"$findings") clang-tidy finding(s)" >&2
  exit 1
fi
echo "tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") files"
