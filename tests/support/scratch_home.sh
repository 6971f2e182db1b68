#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test with a home of its own: HOME and the XDG folders (config, data, cache, state,
# runtime) in a fresh scratch folder, removed afterwards, so that no test reads or writes
# the user's home, whatever Qt or a library keeps there. CTest starts every test (and the
# listing of a test program's cases) through this.
#   tests/support/scratch_home.sh <program> [args...]
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/hxl30-test-home-XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" "$root/runtime"
chmod 0700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
  XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime"
"$@"
