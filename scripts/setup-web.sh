#!/usr/bin/env bash
# Sets up the browser build: Debian's emscripten and chromium (scripts/setup.sh
# installs what is missing), and zlib, libpng, giflib and libx86emu compiled to wasm
# from Debian's source packages. emscripten's own ports download at build time, so
# they are not used. The libraries are built once per machine and Debian version, in
#   ${QM_WEB_CACHE:-~/.cache/quillmark-web}/PACKAGE-VERSION/{include,lib}
# and scripts/build-web.sh finds them there. Prints the cache folder's path last.
set -euo pipefail
shopt -s inherit_errexit

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark-web}"

# setup.sh's own list holds dpkg-dev, which unpacks the source packages.
"$root/scripts/setup.sh" emscripten chromium

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

# apt-get source needs the archive's source lists; bookworm's are added when no
# source list is configured.
have_sources() { apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; }
if ! have_sources; then
  echo "setup-web: adding Debian's source lists (deb-src) for apt-get source"
  "${as_root[@]}" tee /etc/apt/sources.list.d/quillmark-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${as_root[@]}" apt-get update -qq
fi

# The version apt-get source fetches.
source_version() { apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }

# Fetches and unpacks source package $1 in the current folder; prints its folder.
# A mirror that lacks the Debian part of a package still has the upstream tarball
# checked against the .dsc: that is then unpacked without Debian's patches.
fetch_source() {
  local package="$1" folder
  if apt-get source -qq "$package" >&2 2>/dev/null; then
    folder="$(find . -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  else
    apt-get source -qq --download-only "$package" >&2 2>/dev/null || true
    local orig dsc
    orig="$(ls ./*.orig.tar.* 2>/dev/null | head -n 1)"
    dsc="$(ls ./*.dsc 2>/dev/null | head -n 1)"
    [ -n "$orig" ] && [ -n "$dsc" ] || { echo "setup-web: cannot fetch $package" >&2; return 1; }
    grep -q "$(sha256sum "$orig" | cut -d' ' -f1)" "$dsc" ||
      { echo "setup-web: $orig does not match $dsc" >&2; return 1; }
    echo "setup-web: $package: upstream source only (the mirror lacks Debian's part)" >&2
    tar xf "$orig"
    folder="$(find . -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  fi
  echo "$folder"
}

# compile_library NAME FLAGS -- SOURCES: one static archive libNAME.a from C sources.
compile_library() {
  local name="$1" prefix="$2"; shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$prefix/lib" "$prefix/include" objects
  local objects=()
  for source in "$@"; do
    local object="objects/$(basename "${source%.c}").o"
    emcc -O2 -fexceptions "${flags[@]}" -c "$source" -o "$object"
    objects+=("$object")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

# Only what libpng needs: no gz* file routines.
build_zlib() {
  local src="$1" prefix="$2"
  (cd "$src" && compile_library z "$prefix" -- adler32.c compress.c crc32.c deflate.c \
     infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libpng() {
  local src="$1" prefix="$2" zlib="$3"
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  (cd "$src" && compile_library png16 "$prefix" -I"$zlib/include" -- png.c pngerror.c \
     pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c \
     pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
}

build_giflib() {
  local src="$1" prefix="$2"
  (cd "$src" && compile_library gif "$prefix" -- dgif_lib.c egif_lib.c gifalloc.c \
     gif_err.c gif_hash.c openbsd-reallocarray.c)
  cp "$src/gif_lib.h" "$prefix/include/"
}

# The emulator reaches real I/O ports only when a program is given permission to,
# which ours never is; wasm has no port calls, so they become stand-ins.
build_libx86emu() {
  local src="$1" prefix="$2"
  cat >"$src/port_stubs.h" <<'STUBS'
/* No I/O ports in wasm: reads float high, writes go nowhere (never reached). */
#pragma once
static inline unsigned char inb(unsigned short p) { (void)p; return 0xff; }
static inline unsigned short inw(unsigned short p) { (void)p; return 0xffff; }
static inline unsigned int inl(unsigned short p) { (void)p; return 0xffffffffu; }
static inline void outb(unsigned char v, unsigned short p) { (void)v; (void)p; }
static inline void outw(unsigned short v, unsigned short p) { (void)v; (void)p; }
static inline void outl(unsigned int v, unsigned short p) { (void)v; (void)p; }
STUBS
  (cd "$src" && compile_library x86emu "$prefix" -Iinclude -include port_stubs.h -- \
     api.c decode.c mem.c ops.c ops2.c prim_ops.c)
  cp "$src/include/x86emu.h" "$prefix/include/"
}

# build_cached SOURCE-PACKAGE BUILDER [ARG]: builds into the cache unless it is there.
build_cached() {
  local package="$1" builder="$2"; shift 2
  local version prefix work src
  version="$(source_version "$package")"
  [ -n "$version" ] || { echo "setup-web: no source package $package" >&2; return 1; }
  prefix="$cache/$package-${version//[:~+]/_}"
  if [ -f "$prefix/.built" ]; then
    echo "$prefix"
    return
  fi
  echo "setup-web: building $package $version for wasm" >&2
  rm -rf "$prefix"
  work="$(mktemp -d)"
  src="$(cd "$work" && fetch_source "$package")"
  "$builder" "$work/$src" "$prefix" "$@" >&2
  rm -rf "$work"
  touch "$prefix/.built"
  echo "$prefix"
}

export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache"
zlib="$(build_cached zlib build_zlib)"
png="$(build_cached libpng1.6 build_libpng "$zlib")"
gif="$(build_cached giflib build_giflib)"
x86emu="$(build_cached libx86emu build_libx86emu)"
# The browser test drives Debian's chromium through puppeteer-core, from npm.
if [ ! -f "$cache/npm/node_modules/puppeteer-core/package.json" ]; then
  command -v npm >/dev/null 2>&1 || { echo "setup-web: the browser test needs npm (node's)" >&2; exit 1; }
  echo "setup-web: installing puppeteer-core 24 for the browser test"
  npm install --silent --no-audit --no-fund --prefix "$cache/npm" puppeteer-core@24 >/dev/null
fi

# The folders scripts/build-web.sh uses, for this machine's versions.
printf '%s\n' "$zlib" "$png" "$gif" "$x86emu" >"$cache/current"
echo "setup-web: wasm libraries in $cache"
