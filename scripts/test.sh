#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
#   scripts/test.sh            debug build and tests
#   scripts/test.sh asan       the same in the AddressSanitizer + UBSan build
#   scripts/test.sh tsan       the same in the ThreadSanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
