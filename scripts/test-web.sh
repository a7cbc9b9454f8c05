#!/usr/bin/env bash
# Tests the browser build (scripts/build-web.sh builds it first): the golden program
# cases through qmark.wasm under node, byte for byte as the native build's, but for
# those that need what a browser has not (listed below, each with the reason); then
# the page in headless Chromium (tests/web/page_test.js). Exits non-zero when any fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-web.sh"

# Cases the browser build cannot run.
SKIPS=(
  "statements/say_to_dos=runs commands in the shell, and the browser has none"
)
skip_args=()
for skip in "${SKIPS[@]}"; do skip_args+=(--skip "$skip"); done

status=0
echo "== golden cases, wasm build under node"
python3 "$root/tests/run_programs.py" --qmark "$root/tests/web/qmark-node" "${skip_args[@]}" \
  "$root/tests/programs" || status=$?

# The page against the native build's screenshots (scripts/build.sh makes build/qmark).
native="${QM_NATIVE_QMARK:-$root/build/qmark}"
[ -x "$native" ] || "$root/scripts/build.sh"
cache="${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark-web}"
echo "== the page in headless Chromium"
NODE_PATH="$cache/npm/node_modules" node "$root/tests/web/page_test.js" "$root/build-web" "$native" \
  "$root/examples" || status=$?
exit "$status"
