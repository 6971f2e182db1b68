#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package: its file name and control fields (Depends as dpkg-shlibdeps
# computed them), files owned by root under /usr only, no run path into a build folder,
# then the unpacked tree with the checks of an installed tree (tests/install/check_tree.sh),
# its programs run from there with nothing else on the library path, and lintian.
#   tests/install/check_package.sh <.deb> <build dir it came from>
set -euo pipefail
deb=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
[ "$(basename "$deb")" = "hxl30_${version}_${arch}.deb" ] || fail "file name $(basename "$deb"), not hxl30_${version}_${arch}.deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hxl30 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
depend_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6dbus6 libxlsxwriter4 libqcustomplot2.1-qt6; do
  grep -qxF "$lib" <<<"$depend_names" || fail "Depends lacks $lib: $depends"
done
# and no Qt Network: no program links it, so a start loads none of its libraries
if grep -qxF libqt6network6 <<<"$depend_names"; then fail "Depends names libqt6network6: $depends"; fi
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"

# every entry root's, under /usr
listing=$(dpkg-deb -c "$deb")
outside=$(awk '{print $6}' <<<"$listing" | grep -vE '^\./(usr(/.*)?)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = root/root ] || fail "owners other than root/root: $owners"

dpkg -x "$deb" "$root"
for program in "$root"/usr/lib/hxl30/*; do
  if readelf -d "$program" | grep -qE 'RUNPATH|RPATH'; then
    fail "$(basename "$program") has a run path: $(readelf -d "$program" | grep -E 'RUNPATH|RPATH')"
  fi
done
top=$(zcat "$root/usr/share/doc/hxl30/changelog.gz" | head -1)
[[ "$top" == "hxl30 ($version) "* ]] || fail "the changelog begins with '$top'"

cli=no
[ -n "$(find "$build" -path "$build/package" -prune -o -type f -name hxl30-cli -perm -u+x -print -quit)" ] && cli=yes
env -u LD_LIBRARY_PATH "$here/check_tree.sh" "$root/usr" "$version" "$source_dir" "$cli" || failures=$((failures + 1))

# lintian, with no error and no warning; its output is shown either way
if command -v lintian >/dev/null 2>&1; then
  lint_status=0
  lint=$(lintian --fail-on error,warning "$deb" 2>&1) || lint_status=$?
  lint=$(grep -v '^running with root privileges is not recommended!$' <<<"$lint" || true)
  echo "lintian $(basename "$deb"): ${lint:-no tags}"
  [ "$lint_status" -eq 0 ] || fail "lintian reports errors or warnings (status $lint_status)"
else
  fail "lintian is not installed (scripts/install-deps.sh package)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$(basename "$deb"): $failures check(s) failed" >&2
  exit 1
fi
echo "$(basename "$deb"): all checks passed"
