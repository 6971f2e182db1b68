#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` of a build into a scratch prefix, then the checks of the installed tree.
#   tests/install/install_test.sh <build dir> <version> <source dir> <cli: yes|no>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  exit 1
}
rm -f "$prefix.log"
"$(dirname "$0")/check_tree.sh" "$prefix" "$2" "$3" "$4"
