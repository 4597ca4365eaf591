#!/bin/bash
# Installs what Quillmere needs on Debian or Ubuntu, skipping what is already there. Uses
# sudo when not run as root.
#   scripts/deps.sh        building, running and testing (test.sh, fuzz.sh)
#   scripts/deps.sh --run  building and running only (run.sh)
# For testing come the test and benchmark frameworks, clang for the fuzz target, Xvfb,
# xdotool and xauth for the end-to-end tests, poppler-utils for the printed pages, libxcb
# for the close-button helper, and what the installation tests look at: dpkg-dev and file
# let CPack declare the Debian package's dependencies; desktop-file-utils, shared-mime-info,
# appstream, libglib2.0-bin (gio), x11-utils (xprop) and groff-base (the man-page check)
# serve the installation tests, lintian the package test; python3-html5lib and chromium
# check that the HTML export is a page a browser draws; fonts-droid-fallback gives the painting
# tests real glyphs for wide (CJK) characters; x11-xkb-utils (setxkbmap) gives the key tests
# a second keyboard layout; x11-apps (xwd) takes the screenshots the tab tests read, and
# netpbm lets the colour-scheme test read the window's pixels. libuchardet-dev, the encoding
# detector, is needed to build.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libpcre2-dev libuchardet-dev)
case "${1:-}" in
  --run) ;;
  "") packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev xvfb xdotool
                 xauth poppler-utils dpkg-dev file desktop-file-utils shared-mime-info x11-utils
                 libxcb1-dev appstream libglib2.0-bin lintian python3-html5lib chromium
                 groff-base fonts-droid-fallback x11-xkb-utils x11-apps netpbm) ;;
  *) echo "usage: scripts/deps.sh [--run]" >&2; exit 2 ;;
esac
[ "${QM_NO_GUI:-0}" = 1 ] && packages=("${packages[@]/qt6-base-dev/}")
missing=()
for p in "${packages[@]}"; do
  [ -z "$p" ] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" != 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
