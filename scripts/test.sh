#!/usr/bin/env bash
# Builds (as scripts/build.sh) and runs every test with ctest.
#   scripts/test.sh               -> build/, all tests, then the browser build's
#                                    (scripts/test-web.sh; scripts/setup.sh sets it up)
#   scripts/test.sh --sanitize    -> build-sanitize/, all tests but those labelled "host"
# Exits non-zero when any of them fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
ctest_args=()
case "${1:-}" in
  "") ;;
  --sanitize)
    dir="$root/build-sanitize"
    # Any finding stops the process, so it fails its test instead of scrolling by.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The window and terminal hosts are tested in the normal build only.
    ctest_args=(-LE host)
    ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

"$root/scripts/build.sh" "$@"

status=0
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${ctest_args[@]}" || status=$?
if [ -z "${1:-}" ]; then
  QM_NATIVE_QMARK="$dir/qmark" "$root/scripts/test-web.sh" || status=$?
fi
exit "$status"
