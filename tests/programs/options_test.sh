#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each program's own options with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM): --help and --version print on stdout and end with 0, an unknown option
# is an error on stderr that starts with the program's name, with status 2.
#   tests/programs/options_test.sh <version> <name>=<program> ...
set -uo pipefail
version=$1
shift
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$@" >"$scratch/out" 2>"$scratch/err"
}

for pair in "$@"; do
  name=${pair%%=*}
  program=${pair#*=}
  run "$program" --version
  status=$?
  [ "$status" -eq 0 ] || fail "$name --version: status $status, stderr: $(head -c 300 "$scratch/err")"
  [ "$(cat "$scratch/out")" = "$name $version" ] || fail "$name --version printed '$(head -c 300 "$scratch/out")'"
  [ -s "$scratch/err" ] && fail "$name --version wrote on stderr: $(head -c 300 "$scratch/err")"

  run "$program" --help
  status=$?
  [ "$status" -eq 0 ] || fail "$name --help: status $status, stderr: $(head -c 300 "$scratch/err")"
  grep -q 'Usage:' "$scratch/out" || fail "$name --help has no Usage line: $(head -c 300 "$scratch/out")"
  grep -q -- '--version' "$scratch/out" || fail "$name --help does not name --version"
  [ -s "$scratch/err" ] && fail "$name --help wrote on stderr: $(head -c 300 "$scratch/err")"

  run "$program" --no-such-option
  status=$?
  [ "$status" -eq 2 ] || fail "$name --no-such-option: status $status, not 2"
  [[ "$(head -c 200 "$scratch/err")" == "$name: "* ]] ||
    fail "$name --no-such-option: stderr does not start with '$name: ': $(head -c 300 "$scratch/err")"
  [ -s "$scratch/out" ] && fail "$name --no-such-option wrote on stdout: $(head -c 300 "$scratch/out")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "options of $*: all checks passed"
