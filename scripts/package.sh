#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the release preset: build/release/package/hxl30_<version>_<arch>.deb
#   scripts/package.sh           build it and print its path
#   scripts/package.sh --check   and check it unpacked in a scratch folder (fields, files,
#                                desktop entries, metainfo, file types, manual pages, the
#                                programs' --version) and with lintian (no error, no warning)
# Installs the Debian packages that are missing, as scripts/test.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
check=no
case "${1:-}" in
  "") ;;
  --check) check=yes ;;
  *)
    echo "usage: scripts/package.sh [--check]" >&2
    exit 2
    ;;
esac
if [ "${CI:-}" = true ]; then werror=${HXL_WERROR:-ON}; else werror=${HXL_WERROR:-OFF}; fi
scripts/install-deps.sh release package
cmake --preset release -DHXL_WERROR="$werror" >/dev/null
cmake --build --preset release
rm -f build/release/package/hxl30_*.deb
(cd build/release && cpack -G DEB >cpack.log 2>&1) || {
  cat build/release/cpack.log >&2
  exit 1
}
deb=$(ls build/release/package/hxl30_*.deb)
[ "$check" = yes ] && tests/install/check_package.sh "$deb" build/release >&2
echo "$deb"
