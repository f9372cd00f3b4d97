#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format.
#   tools/format.sh           rewrites every tracked .cpp and .h file in place
#   tools/format.sh --check   changes nothing; lists the files that differ and exits 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing; install it with: sudo apt-get install -y clang-format" >&2
  exit 1
fi
mode=apply
case ${1:-} in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
if [[ $mode == apply ]]; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
# One line per file that formatting would change.
differ=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' sh |
  sort)
if [[ -n $differ ]]; then
  echo "$differ"
  echo "$(wc -l <<<"$differ") file(s) differ from .clang-format; run tools/format.sh" >&2
  exit 1
fi
echo "format: every C++ file follows .clang-format"
