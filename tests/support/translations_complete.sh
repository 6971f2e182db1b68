#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text of the sources has no finished German or Japanese translation:
# lupdate brings copies of the .ts files up to date with the sources (a new text comes
# in unfinished), lrelease then counts what is unfinished or missing.
#   translations_complete.sh <lupdate> <lrelease> <source dir>
set -euo pipefail
lupdate=$1 lrelease=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$src"/translations/hxl_*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -locations none -no-obsolete "$src/src" -ts "$copy"
  report=$("$lrelease" "$copy" -qm "$work/out.qm" 2>&1)
  if ! grep -q '(\([0-9]*\) finished and 0 unfinished)' <<<"$report" || grep -q 'untranslated source text' <<<"$report"; then
    echo "$(basename "$ts"): texts without a finished translation:" >&2
    echo "$report" >&2
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' >&2 || true
    status=1
  fi
done
exit $status
