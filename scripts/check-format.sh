#!/usr/bin/env bash
# Fails on every C and C++ source of the tree that the formatter would change
# (the style is .clang-format at the root).
#   check-format.sh [ROOT]     prints the unformatted files, exits 1 if any
#   check-format.sh --fix      formats them in place
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "clang-format is missing: install Debian's clang-format (scripts/setup.sh does)" >&2
  exit 1
fi
cd "$root"
# tests/structure/unformatted is the check's own fixture, unformatted on purpose.
mapfile -d '' files < <(find dsp format encoder decoder include tools shell examples tests fuzz bench \
  -path tests/structure/unformatted -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' \) -print0 2>/dev/null | sort -z)
if [ ${#files[@]} -eq 0 ]; then echo "no sources under $root" >&2; exit 1; fi
if [ $fix -eq 1 ]; then
  "$formatter" --style=file -i "${files[@]}"
  exit 0
fi
# One run over every file; the formatter names each file it would change.
report=$("$formatter" --style=file --dry-run -Werror "${files[@]}" 2>&1 || true)
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  printf '%s: not formatted (scripts/check-format.sh --fix)\n' $unformatted
  exit 1
fi
if [ -n "$report" ]; then
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "${#files[@]} sources formatted"
