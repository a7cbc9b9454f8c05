#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quillmark need, and only
# those that are missing: on a machine that has them all it installs nothing. Packages
# named on the command line are installed with them (scripts/setup-web.sh names the
# browser build's). Then it sets up the browser build (scripts/setup-web.sh), whose
# tests scripts/test.sh runs after the native ones.
set -euo pipefail

# Everything the build and the tests need, in one place.
PACKAGES=(
  cmake
  ninja-build
  g++
  libgtest-dev
  python3
  console-data
  zlib1g-dev
  pkg-config
  libsdl2-dev
  libncurses-dev
  libpng-dev
  libgif-dev
  libx86emu-dev
  nasm
  xvfb
  xauth
  tmux
  xdotool
  x11-apps
  strace
  clang
  clang-format
  libclang-rt-14-dev
  dpkg-dev
  file
  man-db
  groff-base
  "$@"
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done

# The browser build's own setup calls this script with its packages, then builds its
# libraries; a plain call ends with it.
set_up_web() {
  [ $# -gt 0 ] || exec "$(dirname "${BASH_SOURCE[0]}")/setup-web.sh"
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  set_up_web "$@"
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: this machine has no apt-get; Quillmark is set up on Debian 12." >&2
  echo "setup: install these packages by hand: ${missing[*]}" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: missing packages (${missing[*]}), and installing them needs root or sudo." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
set_up_web "$@"
