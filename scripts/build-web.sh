#!/usr/bin/env bash
# Builds qmark for the browser into build-web/: qmark.js and qmark.wasm (which also
# run under node: `node --no-experimental-fetch build-web/qmark.js ARGS`) and the page
# of web/ with the examples. Needs scripts/setup-web.sh first (it prints the libraries'
# folder; their list is in it, in the file "current").
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark-web}"
dir="$root/build-web"
if [ ! -f "$cache/current" ]; then
  echo "build-web: no wasm libraries in $cache: run scripts/setup-web.sh first" >&2
  exit 1
fi
libs="$(paste -sd ';' "$cache/current")"

# emscripten's own tools run under the node of this machine, with Debian's modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$dir/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQM_WERROR=ON "-DQM_WEB_LIBS=$libs" >/dev/null 2>&1
ninja -C "$dir/cmake" -j "${QM_JOBS:-6}" qmark

cp "$dir/cmake/qmark.js" "$dir/cmake/qmark.wasm" "$dir/"
if [ -d "$root/web" ]; then
  cp "$root"/web/*.html "$root"/web/*.js "$root"/web/*.css "$dir/"
  rm -rf "$dir/examples"
  cp -r "$root/examples" "$dir/examples"
  # What the page finds there, one name a line: the programs make its menu, the other
  # files (resource files) come with each.
  (cd "$root/examples" && ls) >"$dir/examples/index.txt"
fi
echo "build-web: $dir"
