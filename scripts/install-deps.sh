#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
#   scripts/install-deps.sh [set...]      default: run test
#     run                    build and start the program (release), with Xvfb for no display
#     test, debug, asan, tsan   build and pass the tests
#     release, bench         the release build: program, emulator, benchmarks (bench: and
#                            the PostgreSQL server the archive benchmarks start)
#     fuzz                   the libFuzzer targets (clang)
#     package                build and check the Debian package (scripts/package.sh)
#     screenshots            scripts/help-screenshots.sh: Xvfb, imagemagick, xdotool, pngquant
# Quiet when everything is present. Uses sudo when not root; without sudo it prints the
# command to run as root and fails.
set -euo pipefail

# what the checks of an installed tree run: validators, file types, their viewers
install_check=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl file)
# the archive's Qt SQL drivers are plugins: the build links Qt SQL, the programs load them
base=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libcli11-dev
  libqcustomplot-dev libqcustomplot2.1-qt6 libqt6sql6-sqlite libqt6sql6-psql)
packages=("${base[@]}")
[ $# -eq 0 ] && set -- run test
for set in "$@"; do
  case "$set" in
    run) packages+=(xvfb xauth) ;;
    # the archive's tests start a throw-away PostgreSQL server of their own (setpriv: as
    # nobody when run as root)
    test | debug | asan | tsan) packages+=(libgtest-dev libgmock-dev googletest postgresql-15 util-linux "${install_check[@]}") ;;
    release) ;;
    # the archive benchmarks against a local PostgreSQL server they start themselves
    bench) packages+=(postgresql-15 util-linux) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev "${install_check[@]}") ;;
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
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  {
    echo "Missing Debian packages: ${missing[*]}"
    echo "sudo is not available. Run this as root, then start this command again:"
    echo "  apt-get update && ${install[*]}"
  } >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" -qq >/dev/null
