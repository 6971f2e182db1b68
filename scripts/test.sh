#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the debug preset and runs every test.
#   scripts/test.sh            debug build and tests
#   scripts/test.sh asan       the same in the AddressSanitizer + UBSan build
#   scripts/test.sh tsan       the same in the ThreadSanitizer build
# Warnings stop the build only in CI (CI=true) or with HXL_WERROR=ON: a compiler newer
# than ours may warn about something new, and that should not keep a user from testing.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
case "$preset" in
  debug | asan | tsan) ;;
  *)
    echo "usage: scripts/test.sh [debug|asan|tsan]" >&2
    exit 2
    ;;
esac
if [ "${CI:-}" = true ]; then werror=${HXL_WERROR:-ON}; else werror=${HXL_WERROR:-OFF}; fi
scripts/install-deps.sh "$preset"
cmake --preset "$preset" -DHXL_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
# Each test has a home of its own; the tests run with HOME at an empty folder (and no XDG
# folder of the user's), and a file that appears there is a test writing into the home.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" \
  ctest --preset "$preset" || status=$?
written=$(cd "$home" && find . -mindepth 1 | head -n 20)
if [ -n "$written" ]; then
  echo "The tests wrote into the home folder (HOME=$home):" >&2
  echo "$written" >&2
  exit 1
fi
exit "$status"
