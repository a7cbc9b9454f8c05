#!/usr/bin/env bash
# Formats the tree's C++ files with clang-format and the repo's .clang-format.
#   scripts/format.sh            rewrites every file that differs
#   scripts/format.sh --check    changes nothing; fails and names the files that differ
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "format: no clang-format (scripts/setup.sh installs it)" >&2; exit 1; }

# The files git knows, or every C++ file when the tree is not a clone.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

case "${1:-}" in
  "") clang-format -i --style=file "${files[@]}" ;;
  --check) clang-format --dry-run --Werror --style=file "${files[@]}" ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
