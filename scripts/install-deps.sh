#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a build needs, only those that are missing.
#   scripts/install-deps.sh [set...]      default: run test
#     run                    build and start the program (release), with Xvfb for no display
#     test, debug, asan, tsan   build and pass the tests; also generates the locales the
#                            tests set (de_DE.UTF-8, en_US.UTF-8,
#                            ja_JP.UTF-8) when they are missing
#     release, bench         the release build: program, emulator, benchmarks (bench: and
#                            the PostgreSQL server the archive benchmarks start)
#     fuzz                   the libFuzzer targets (clang)
#     package                build and check the Debian package (scripts/package.sh)
#     screenshots            scripts/help-screenshots.sh: Xvfb, imagemagick, xdotool, pngquant
# Quiet when everything is present. Uses sudo when not root; without sudo it prints the
# command to run as root and fails.
set -euo pipefail

# what the checks of an installed tree run: validators, file types, their viewers, the
# systemd user units (systemd-analyze)
install_check=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl file man-db systemd)
# the archive's Qt SQL drivers are plugins: the build links Qt SQL, the programs load them;
# libpq's headers for the archive's COPY on PostgreSQL; fontconfig's for the viewers' early font load;
# libxlsxwriter for the workbook exports; Qt's translation tools build the German and
# Japanese texts
base=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libcli11-dev
  libqcustomplot-dev libqcustomplot2.1-qt6 libqt6sql6-sqlite libqt6sql6-psql libpq-dev libfontconfig-dev libxlsxwriter-dev
  qt6-tools-dev qt6-l10n-tools)
packages=("${base[@]}")
locales=()
[ $# -eq 0 ] && set -- run test
for set in "$@"; do
  case "$set" in
    # Qt's own dialogs in the user's language; a CJK font for the Japanese texts
    run) packages+=(xvfb xauth qt6-translations-l10n fonts-noto-cjk) ;;
    # the archive's tests start a throw-away PostgreSQL server of their own (setpriv: as
    # nobody when run as root), change rows with sqlite3 and psql, and read the example
    # dashboard's YAML with python3-yaml; the report's tests read its PDF back (pdftotext, pdfinfo)
    test | debug | asan | tsan)
      packages+=(libgtest-dev libgmock-dev googletest python3 python3-yaml sqlite3 locales postgresql-15 util-linux
                 poppler-utils qt6-translations-l10n fonts-noto-cjk "${install_check[@]}")
      locales=(de_DE.UTF-8 en_US.UTF-8 ja_JP.UTF-8)
      ;;
    release) ;;
    # the archive benchmarks against a local PostgreSQL server they start themselves
    bench) packages+=(postgresql-15 util-linux) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev lintian "${install_check[@]}") ;;
    screenshots) packages+=(xvfb imagemagick xdotool pngquant) ;;
    *)
      echo "install-deps.sh: unknown set '$set' (run, test, debug, asan, tsan, release, bench, fuzz, package, screenshots)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
# the locales asked for that are not generated yet ("de_DE.utf8" in locale -a)
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qixF "${l%.UTF-8}.utf8" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
# Enables each locale in /etc/locale.gen (as Debian's locales package keeps them), then
# generates them.
enable_locales="for l in ${missing_locales[*]}; do grep -q \"^\$l UTF-8\" /etc/locale.gen || echo \"\$l UTF-8\" >>/etc/locale.gen; done; locale-gen"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  {
    [ ${#missing[@]} -eq 0 ] || echo "Missing Debian packages: ${missing[*]}"
    [ ${#missing_locales[@]} -eq 0 ] || echo "Missing locales: ${missing_locales[*]}"
    echo "sudo is not available. Run this as root, then start this command again:"
    [ ${#missing[@]} -eq 0 ] || echo "  apt-get update && ${install[*]}"
    [ ${#missing_locales[@]} -eq 0 ] || echo "  sh -c '$enable_locales'"
  } >&2
  exit 1
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" -qq >/dev/null
fi
if [ ${#missing_locales[@]} -ne 0 ]; then
  echo "Generating the locales: ${missing_locales[*]}"
  "${sudo[@]}" sh -c "$enable_locales" >/dev/null
fi
