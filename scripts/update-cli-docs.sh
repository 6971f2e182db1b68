#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the built tool's --print-reference into docs/hxl30-cli.md, between its markers.
#   scripts/update-cli-docs.sh [build folder]      default: build/debug
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/debug}/src/gui/hxl30-cli
doc=docs/hxl30-cli.md
begin='<!-- made by hxl30-cli --print-reference; a test checks that it is current -->'
end='<!-- end of reference -->'
reference=$(mktemp)
trap 'rm -f "$reference"' EXIT
"$tool" --print-reference >"$reference"
awk -v begin="$begin" -v end="$end" -v ref="$reference" '
  $0 == begin { print; while ((getline line < ref) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$doc" >"$doc.new"
mv "$doc.new" "$doc"
