#!/usr/bin/env bash
# Configures (when needed) and builds Quillmark with Ninja, warnings as errors.
#   scripts/build.sh              -> build/
#   scripts/build.sh --sanitize   -> build-sanitize/ (AddressSanitizer + UBSan)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
options=(-DQM_WERROR=ON -DQM_SANITIZE=OFF)
case "${1:-}" in
  "") ;;
  --sanitize)
    dir="$root/build-sanitize"
    options=(-DQM_WERROR=ON -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    ;;
  *) echo "usage: scripts/build.sh [--sanitize]" >&2; exit 2 ;;
esac

# Configure on the first build, and again when the cache lacks one of our options
# (a directory configured by hand, say), so that -Werror is never silently off.
configure=0
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$dir/CMakeCache.txt" ]; then
  configure=1
else
  for opt in "${options[@]}"; do
    name="${opt#-D}"; name="${name%%=*}"; value="${opt#*=}"
    grep -Eq "^${name}:[A-Z]+=${value}\$" "$dir/CMakeCache.txt" || configure=1
  done
fi
if [ "$configure" = 1 ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${options[@]}"
fi

cmake --build "$dir" -j "$(nproc)"
