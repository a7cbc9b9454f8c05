#!/usr/bin/env bash
# Builds the Debian package of Quillmark: scripts/build.sh, then CPack on build/.
#   scripts/package.sh   -> build/packages/quillmark_VERSION-1_ARCH.deb
# The Maintainer field is "$DEBFULLNAME <$DEBEMAIL>" (or DEBEMAIL alone when it holds
# a name too) when DEBEMAIL is set, as for Debian's own tools. Prints what the package holds and, where lintian is installed,
# what lintian says of it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/packages"

"$root/scripts/build.sh"

cpack_args=(--config "$root/build/CPackConfig.cmake" -B "$out")
case "${DEBEMAIL:-}" in
  "") ;;
  *"<"*) cpack_args+=(-D "CPACK_DEBIAN_PACKAGE_MAINTAINER=$DEBEMAIL") ;;
  *) cpack_args+=(-D "CPACK_DEBIAN_PACKAGE_MAINTAINER=${DEBFULLNAME:-$(id -un)} <$DEBEMAIL>") ;;
esac
rm -rf "$out"
cpack "${cpack_args[@]}"

debs=("$out"/*.deb)
dpkg-deb -I "${debs[0]}"
dpkg-deb -c "${debs[0]}"
if command -v lintian >/dev/null 2>&1; then
  echo "== lintian"
  lintian "${debs[0]}" || true
fi
echo "${debs[0]}"
