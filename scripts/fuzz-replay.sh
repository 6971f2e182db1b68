#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each over its seed files
# once, so that a target that no longer builds or a seed that now crashes shows at once.
#   scripts/fuzz-replay.sh
# Warnings stop the build only in CI (CI=true) or with HXL_WERROR=ON, as in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${CI:-}" = true ]; then werror=${HXL_WERROR:-ON}; else werror=${HXL_WERROR:-OFF}; fi
scripts/install-deps.sh fuzz
cmake --preset fuzz -DHXL_WERROR="$werror" >/dev/null
cmake --build --preset fuzz

# each target beside its seed files: <folder>/<target> and <folder>/corpus
targets=(
  tests/loggerlink/fuzz/frame_decoder_fuzz
  tests/engine/platform/fuzz/store_text_fuzz
  tests/cfileovs/fuzz/ovs_reader_fuzz
  tests/cfileugd/fuzz/ugd_reader_fuzz
)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for target in "${targets[@]}"; do
  seeds=("$(dirname "$target")"/corpus/*)
  # Files as arguments: each runs once and nothing is written into the corpus.
  if ! "build/fuzz/$target" -artifact_prefix="build/fuzz/" "${seeds[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz-replay: $(basename "$target") failed on its seed files" >&2
    exit 1
  fi
  echo "$(basename "$target"): ${#seeds[@]} seed files, no failure"
done
