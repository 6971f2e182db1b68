#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed tree: every file in its place, the launchers in bin/ as links into
# the program directory, each program's --version through its link, the desktop program
# running from the program directory when started through bin/ (where it finds its
# companions), valid desktop entries and metainfo, the file types by name and by content
# and their viewers, the udev rule against the logger's USB id, and the systemd user units
# through systemd-analyze verify.
#   tests/install/check_tree.sh <prefix> <version> <source dir> <cli: yes|no>
# <prefix> is the install prefix (a `cmake --install --prefix` folder, or <root>/usr of an
# unpacked package).
set -euo pipefail
prefix=$(cd "$1" && pwd)
version=$2
source_dir=$3
cli=$4

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

programs=(hxl30 ChartDesk EventLens hxl30-emulator)
launchers=(hxl30 hxl30-chartdesk hxl30-eventlens hxl30-emulator)
if [ "$cli" = yes ]; then
  programs+=(hxl30-cli)
  launchers+=(hxl30-cli)
fi
apps=(org.olvane.hxl30 org.olvane.hxl30.ChartDesk org.olvane.hxl30.EventLens)

# --- files in their places
expected=(
  share/metainfo/org.olvane.hxl30.metainfo.xml
  share/mime/packages/hxl30.xml
  lib/udev/rules.d/60-hxl30.rules
  lib/systemd/user/hxl30-collect.service
  lib/systemd/user/hxl30-collect.timer
  lib/systemd/user/hxl30-collect-plugged.service
  lib/systemd/user/hxl30-logger-plugged.target
  share/doc/hxl30/README.md
  share/doc/hxl30/docs/linux-setup.md
  share/doc/hxl30/changelog.gz
  share/doc/hxl30/copyright
  share/hxl30/help/index.html
  share/hxl30/help/style.css
)
for app in "${apps[@]}"; do
  expected+=("share/applications/$app.desktop" "share/icons/hicolor/scalable/apps/$app.svg")
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app.png")
  done
done
for type in ovs ugd; do
  expected+=("share/icons/hicolor/scalable/mimetypes/application-x-hxl30-$type.svg"
    "share/icons/hicolor/48x48/mimetypes/application-x-hxl30-$type.png")
done
if [ "$cli" = yes ]; then
  expected+=(share/man/man1/hxl30-cli.1.gz share/bash-completion/completions/hxl30-cli
    share/doc/hxl30/docs/hxl30-cli.md)
fi
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
gzip -t "$prefix/share/doc/hxl30/changelog.gz" 2>/dev/null || fail "changelog.gz is not gzip"
head -1 "$prefix/share/doc/hxl30/copyright" |
  grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3+$' "$prefix/share/doc/hxl30/copyright" || fail "the copyright file names no GPL-3+"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/org.olvane.hxl30.metainfo.xml" ||
  fail "the metainfo names no project licence"

# --- a manual page for every launcher in bin/, and the pages they name all there
man1="$prefix/share/man/man1"
for launcher in "${launchers[@]}"; do
  page="$man1/$launcher.1.gz"
  if ! zcat "$page" 2>/dev/null | grep -q "^\.TH $(tr 'a-z' 'A-Z' <<<"$launcher") 1"; then
    fail "no manual page for bin/$launcher"
    continue
  fi
  zcat "$page" | grep -q '@PROJECT_VERSION@' && fail "$launcher.1: version not filled in"
  # .BR name (1) lines after SEE ALSO
  for named in $(zcat "$page" | sed -n '/^\.SH SEE ALSO/,/^\.SH/s/^\.BR \([^ ]*\) (1).*/\1/p' | sed 's/\\-/-/g'); do
    [ -s "$man1/$named.1.gz" ] || fail "$launcher.1 names $named(1), which is not installed"
  done
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $launcher.1"
  [ -z "$warnings" ] || fail "$launcher.1 does not render cleanly: $warnings"
done
if [ "$cli" = yes ]; then
  zcat "$prefix/share/man/man1/hxl30-cli.1.gz" 2>/dev/null | grep -q '^\.TH HXL30-CLI 1' || fail "hxl30-cli.1.gz is no manual page"
  grep -q 'complete .*hxl30-cli' "$prefix/share/bash-completion/completions/hxl30-cli" ||
    fail "the completion file does not complete hxl30-cli"
fi
for size in 16 48 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/org.olvane.hxl30.png" | grep -q "PNG image data, $size x $size" ||
    fail "icon ${size}x${size} is not a PNG of that size"
done

# --- the programs and their launchers
program_dir="$prefix/lib/hxl30"
for i in "${!programs[@]}"; do
  program=${programs[$i]} launcher=${launchers[$i]}
  if [ ! -f "$program_dir/$program" ] || [ ! -x "$program_dir/$program" ]; then
    fail "not an executable: lib/hxl30/$program"
  fi
  link="$prefix/bin/$launcher"
  if [ ! -L "$link" ]; then
    fail "bin/$launcher is not a symbolic link"
    continue
  fi
  target=$(readlink "$link")
  [ "${target#/}" = "$target" ] || fail "bin/$launcher points at an absolute path ($target)"
  [ "$(readlink -f "$link")" = "$(readlink -f "$program_dir/$program")" ] ||
    fail "bin/$launcher leads to $(readlink -f "$link"), not lib/hxl30/$program"
done
# nothing else in the program directory: no test programs, no build leftovers
for entry in "$program_dir"/* "$program_dir"/.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  [[ " ${programs[*]} " == *" $(basename "$entry") "* ]] || fail "unexpected in lib/hxl30: $(basename "$entry")"
done

# --version through each launcher, without a display; "<program> <version>", exit 0
for launcher in "${launchers[@]}"; do
  case "$launcher" in
    hxl30-chartdesk) name=ChartDesk ;;
    hxl30-eventlens) name=EventLens ;;
    *) name=$launcher ;;
  esac
  if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 20 "$prefix/bin/$launcher" --version 2>&1); then
    fail "bin/$launcher --version failed: $out"
  elif [ "$out" != "$name $version" ]; then
    fail "bin/$launcher --version printed '$out', not '$name $version'"
  fi
done

# The desktop program started through bin/hxl30 runs as lib/hxl30/hxl30: the kernel's
# name of the running program, from which it takes the folder it starts ChartDesk and
# EventLens from. A copy or a hard link in bin/ would leave it without its companions.
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/hxl30" >"$scratch/app.log" 2>&1 &
app_pid=$!
running=
for _ in $(seq 100); do
  running=$(readlink "/proc/$app_pid/exe" 2>/dev/null || true)
  [ "$running" = "$(readlink -f "$program_dir/hxl30")" ] && break
  sleep 0.1
done
if [ "$running" != "$(readlink -f "$program_dir/hxl30")" ]; then
  fail "bin/hxl30 runs as '$running', not lib/hxl30/hxl30 ($(head -c 500 "$scratch/app.log"))"
else
  sleep 1  # still running a moment later: it started, it did not stop at once
  kill -0 "$app_pid" 2>/dev/null || fail "bin/hxl30 ended at once: $(head -c 500 "$scratch/app.log")"
  for companion in ChartDesk EventLens; do
    [ -x "$(dirname "$running")/$companion" ] || fail "no $companion beside the running program"
  done
fi
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=

# --- desktop entries and metainfo
for app in "${apps[@]}"; do
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "$app.desktop does not validate"
  exec_line=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/share/applications/$app.desktop")
  [ -L "$prefix/bin/$exec_line" ] || fail "$app.desktop starts '$exec_line', which is not in bin/"
  icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/$app.desktop")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$app.desktop: no icon $icon"
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.olvane.hxl30.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  fail "metainfo does not validate: $(cat "$scratch/as.log")"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.olvane.hxl30.metainfo.xml" ||
  fail "metainfo has no release $version"

# --- file types: by extension and by the files' leading mark, and who opens them
share="$scratch/share"
mkdir -p "$share/mime/packages"
cp "$prefix/share/mime/packages/hxl30.xml" "$share/mime/packages/"
cp -r "$prefix/share/applications" "$share/"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "the mime package does not compile"
update-desktop-database "$share/applications" 2>/dev/null || fail "update-desktop-database failed"
printf 'HXL30OVS\001\000' >"$scratch/no-extension"
printf 'HXL30UGD\001\000' >"$scratch/events.dat"
: >"$scratch/empty.ovs"
: >"$scratch/empty.ugd"
# a clean environment: no desktop's own tools, no user choices
xdg() {
  env -i PATH=/usr/bin:/bin HOME="$scratch/home" XDG_DATA_DIRS="$share" \
    XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" xdg-mime "$@" 2>/dev/null
}
while read -r name type; do
  got=$(xdg query filetype "$scratch/$name" || true)
  [ "$got" = "$type" ] || fail "xdg-mime says $name is '$got', not $type"
done <<'END'
no-extension application/x-hxl30-ovs
events.dat application/x-hxl30-ugd
empty.ovs application/x-hxl30-ovs
empty.ugd application/x-hxl30-ugd
END
while read -r type app; do
  got=$(xdg query default "$type" || true)
  [ "$got" = "$app" ] || fail "xdg-mime opens $type with '$got', not $app"
done <<'END'
application/x-hxl30-ovs org.olvane.hxl30.ChartDesk.desktop
application/x-hxl30-ugd org.olvane.hxl30.EventLens.desktop
END

# --- udev rule: the logger's id as the port map has it, seat access, link, no modem probing
header="$source_dir/lib/loggerlink/include/loggerlink/portmap.h"
vendor=$(sed -n 's/.*kUsbVendorId = 0x\([0-9A-Fa-f]*\);.*/\1/p' "$header" | tr 'A-F' 'a-f')
product=$(sed -n 's/.*kUsbProductId = 0x\([0-9A-Fa-f]*\);.*/\1/p' "$header" | tr 'A-F' 'a-f')
rule=$(grep -v '^#' "$prefix/lib/udev/rules.d/60-hxl30.rules" | grep .)
for want in "SUBSYSTEM==\"tty\"" "ATTRS{idVendor}==\"$vendor\"" "ATTRS{idProduct}==\"$product\"" \
  'TAG+="uaccess"' 'SYMLINK+="hxl30"' 'ENV{ID_MM_DEVICE_IGNORE}="1"' 'TAG+="systemd"' \
  'ENV{SYSTEMD_USER_WANTS}+="hxl30-logger-plugged.target"'; do
  grep -qF "$want" <<<"$rule" || fail "the udev rule lacks $want"
done
[ "$(wc -l <<<"$rule")" -eq 1 ] || fail "the udev rule is not one line"

# --- systemd user units: as the user's systemd would load them, with the programs they
# start and the manual page they name taken from this tree (verify checks both exist)
units="$prefix/lib/systemd/user"
grep -qxF 'ExecStart=/usr/bin/hxl30-cli collect --every 24h' "$units/hxl30-collect.service" ||
  fail "hxl30-collect.service does not run 'hxl30-cli collect --every 24h'"
grep -qxF 'Persistent=true' "$units/hxl30-collect.timer" || fail "hxl30-collect.timer is not persistent"
grep -qxF 'OnCalendar=daily' "$units/hxl30-collect.timer" || fail "hxl30-collect.timer is not daily"
if [ "$cli" = yes ]; then
  mkdir -p "$scratch/units" "$scratch/unit-runtime" "$scratch/unit-config"
  chmod 0700 "$scratch/unit-runtime"
  for unit in "$units"/*; do
    sed "s|^ExecStart=/usr/bin/|ExecStart=$prefix/bin/|" "$unit" >"$scratch/units/$(basename "$unit")"
  done
  verify_status=0
  verify=$(cd "$scratch/units" && HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/unit-runtime" \
    XDG_CONFIG_HOME="$scratch/unit-config" MANPATH="$prefix/share/man" \
    systemd-analyze --user verify ./* 2>&1) || verify_status=$?
  [ "$verify_status" -eq 0 ] && [ -z "$verify" ] ||
    fail "systemd-analyze verify of the user units (status $verify_status): $verify"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed in $prefix" >&2
  exit 1
fi
echo "installed tree in $prefix: all checks passed"
