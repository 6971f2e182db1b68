#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots of the help pages (docs/help/images) from the program running under
# Xvfb against an emulated HXL-30M. Needs the debug build, xvfb, imagemagick, xdotool and
# pngquant (scripts/install-deps.sh screenshots). There is no window manager, so every window
# is focused explicitly before it gets keys.
#   scripts/help-screenshots.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
out=docs/help/images
display=:53

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
"$build/tools/emulator/hxl30-emulator" --usb --prefill V --readings 4000 --interval 60 \
  --group PLANT-A --unit UNIT-01 --scratch-config -- "$build/src/gui/hxl30" >/dev/null 2>&1 &
emulator=$!
trap 'kill $emulator $xvfb 2>/dev/null || true' EXIT

# The id of the visible window whose name is exactly $1, waiting up to 10 s for it.
window() {
  for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [ "$(xdotool getwindowname "$w")" = "$1" ] && { echo "$w"; return; }
    done
    sleep 0.2
  done
  echo "no window '$1'" >&2
  exit 1
}
keys() { xdotool windowfocus --sync "$1"; shift; for k in "$@"; do xdotool key "$k"; sleep 0.4; done; }
shot() { sleep 0.5; import -window "$1" "$out/$2.png"; }
# Types into the field under window-relative position x y.
type_at() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 3 1; xdotool key ctrl+a type "$4"; }

main=$(window "Olvane Recorder for Windows (ZKR-8 US) - HXL-30")
caption="HXL-30/HXL-30M(ENG)"

keys "$main" alt+e
dialog=$(window "Download Recorded Data Detailed Settings"); shot "$dialog" download-details; keys "$dialog" Escape

keys "$main" alt+c s alt+t                    # Start Recording page, Get Settings
box=$(window "$caption"); keys "$box" Return
shot "$main" start-recording
keys "$main" alt+d
dialog=$(window "Detailed Settings"); shot "$dialog" recording-details; keys "$dialog" Escape
keys "$main" alt+r
dialog=$(window "Check Recording Start"); shot "$dialog" check-recording-start; keys "$dialog" Escape

keys "$main" alt+c p                          # Communication Port Settings page, Auto Detect
xdotool mousemove --window "$main" "$(( $(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2, g, "x"); print g[1]}') - 60 ))" 84 click 1
box=$(window "$caption"); shot "$box" auto-detect-question; keys "$box" alt+n
shot "$main" port-settings
# Last: the window has grown to the Start Recording page's width, as the other pages' shots.
keys "$main" alt+c d
shot "$main" download-page

keys "$main" alt+s a
dialog=$(window "Voltage Adjustment")
xdotool mousemove --window "$dialog" 210 36 click 1
type_at "$dialog" 80 82 1; type_at "$dialog" 260 82 1.1; type_at "$dialog" 80 110 5; type_at "$dialog" 260 110 5.5
shot "$dialog" voltage-adjustment; keys "$dialog" Escape

keys "$main" alt+s m
dialog=$(window "Moisture Probe Settings")
xdotool mousemove --window "$dialog" 362 21 click 1; sleep 2   # Get Settings
xdotool mousemove --window "$dialog" 30 188 click 1           # Make Adjustments
type_at "$dialog" 90 262 20; type_at "$dialog" 300 262 25
shot "$dialog" moisture-probe; keys "$dialog" Escape

# The viewers on recordings downloaded from emulated loggers, with settings of their own.
viewers=$(mktemp -d)
trap 'kill $emulator $xvfb 2>/dev/null || true; rm -rf "$viewers"' EXIT
export XDG_CONFIG_HOME=$viewers/config XDG_DATA_HOME=$viewers/data
download() {  # $1: prefill, $2: readings, $3: interval, $4: unit, $5: file
  "$build/tools/emulator/hxl30-emulator" --usb --prefill "$1" --readings "$2" --interval "$3" --group PLANT-A \
    --unit "$4" -- "$build/src/gui/hxl30-cli" -q download --no-archive -o "$viewers/$5" >/dev/null
}
download V 1440 60 UNIT-01 day.ovs
download E 60 60 DOOR-3 doors.ugd

"$build/src/gui/ChartDesk" "$viewers/day.ovs" >/dev/null 2>&1 &
chart=$!
w=$(window "day.ovs - ChartDesk")
shot "$w" ../../images/chartdesk
kill $chart

"$build/src/gui/EventLens" "$viewers/doors.ugd" >/dev/null 2>&1 &
events=$!
w=$(window "doors.ugd - EventLens")
# File > Name Event Kinds... by the mouse: Alt+F is also the From field's key.
xdotool mousemove --window "$w" 15 8 click 1; sleep 0.5
xdotool mousemove --window "$w" 94 97 click 1
dialog=$(window "Name Event Kinds")
xdotool windowfocus --sync "$dialog"
xdotool key Tab type "door open"; xdotool key Tab type "door closed"; xdotool key Tab type "forced"
keys "$dialog" Return
shot "$w" ../../images/eventlens
kill $events

cp docs/images/chartdesk.png docs/images/eventlens.png "$out/"
pngquant --force --ext .png --quality 70-95 --strip "$out"/*.png docs/images/chartdesk.png docs/images/eventlens.png
ls -l "$out"
