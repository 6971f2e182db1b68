#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release preset and starts the program.
#   scripts/run.sh          against an emulated HXL-30M, pre-filled with a recording and
#                           registered as the USB logger in a scratch configuration and
#                           with a scratch archive: the user's own settings, port map and
#                           archive stay as they are
#   scripts/run.sh --real   the program alone, with the user's own settings and ports
# Without a desktop (no DISPLAY or WAYLAND_DISPLAY) the window opens under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release >/dev/null
# Every program the README names: the viewers sit beside the program, where it starts them
# after a download, and the command-line tool beside them.
cmake --build --preset release --target hxl30 hxl30-cli hxl30-emulator ChartDesk EventLens

program=build/release/src/gui/hxl30
emulator=build/release/tools/emulator/hxl30-emulator
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
  cat >&2 <<'NOTE'
No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window opens under Xvfb,
a virtual screen that nobody can see (stop it with Ctrl+C). For a visible window, run
scripts/run.sh from a terminal in a desktop session, with DISPLAY or WAYLAND_DISPLAY set,
or over `ssh -X` (X11 forwarding).
NOTE
fi

if [ "${1:-}" = "--real" ]; then
  exec "${display[@]}" "$program"
fi
# The demo's downloads are archived too: into an archive in a scratch data folder of the
# demo's own (XDG_DATA_HOME), removed at the end, never into the user's archive.
demo_data=$(mktemp -d "${TMPDIR:-/tmp}/hxl30-demo-data-XXXXXX")
trap 'rm -rf "$demo_data"' EXIT
XDG_DATA_HOME=$demo_data "${display[@]}" "$emulator" --usb --prefill V --readings 4000 --interval 60 \
  --scratch-config -- "$program"
