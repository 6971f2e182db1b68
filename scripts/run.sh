#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the program.
#   scripts/run.sh          against an emulated HXL-30M, pre-filled with a recording and
#                           registered as the USB logger in a scratch configuration: the
#                           user's own settings and port map stay as they are
#   scripts/run.sh --real   the program alone, with the user's own settings and ports
# Without a desktop (no DISPLAY or WAYLAND_DISPLAY) the window opens under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hxl30 hxl30-emulator

program=build/release/src/hxl30
emulator=build/release/tools/emulator/hxl30-emulator
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

if [ "${1:-}" = "--real" ]; then
  exec "${display[@]}" "$program"
fi
exec "${display[@]}" "$emulator" --usb --prefill V --readings 4000 --interval 60 --scratch-config -- "$program"
