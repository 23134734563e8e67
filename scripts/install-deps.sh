#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the interoperability peers need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build mold pkg-config python3 python3-yaml
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6xml6 libgl-dev
  # Qt's own dialogs in German (qtbase_de.qm)
  qt6-translations-l10n
  libssl-dev openssl libargon2-dev libcurl4-openssl-dev libexpat1-dev libjansson-dev librnp-dev zlib1g-dev
  # tests, loopback servers, benchmarks, fuzzing
  googletest libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev libfuzzer-14-dev clang-14
  # real peers for interoperability tests
  zip unzip gzip qpdf poppler-utils gnupg sq python3-stdnum python3-holidays python3-dateutil libktoblzcheck1v5 ktoblzcheck
  libxml2-utils
  curl tinyproxy
  # the web browser is started through the desktop's opener
  xdg-utils
  # the updater sets the C locale "de_DE"
  locales-all
  # headless GUI checks (Xvfb: the layout walk's desktop set-up and the test of
  # windows on a 1280 x 800 screen at 117 dpi); the GUI tests run under two font set-ups of their own,
  # one with DejaVu only, one with the URW base fonts preferred; the layout walk
  # also loads Nimbus Sans and Liberation Sans (Helvetica's and Arial's metrics)
  xvfb xauth fonts-dejavu-core fonts-urw-base35 fonts-liberation2
  # the window manager those X server tests run under: it frames each window
  # with a title bar and borders, as a clerk's desktop does
  openbox
  # trying the program by hand under Xvfb: screenshots and keys
  imagemagick xdotool
  # the installation test checks the menu entry and the file type
  desktop-file-utils shared-mime-info
  # a data directory on a file server: the clerks' tests run again over a FUSE
  # mount of it (where /dev/fuse is usable), which refuses what NFS and SMB refuse
  bindfs
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
