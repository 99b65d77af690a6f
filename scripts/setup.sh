#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Mnemora need.
# Runs apt-get update only when something is missing, and never asks.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
  libjpeg62-turbo-dev libturbojpeg0-dev libtiff-dev zlib1g-dev libzip-dev libsqlite3-dev
  # the static archives the players link libtiff with (see cmake/PlayerImageLibs.cmake)
  libwebp-dev liblerc-dev libjbig-dev libdeflate-dev libzstd-dev liblzma-dev
  libffmpegthumbnailer-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
  # run
  mjpegtools gstreamer1.0-plugins-good gstreamer1.0-libav fonts-liberation
  qt6-translations-l10n  # Qt's own buttons and dialogs in the language of a language file
  qt6-wayland  # native windows on a Wayland desktop, not XWayland's
  # music: wma (libav, asf) and mid (the bad set's software synthesiser and a General MIDI sound font)
  gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad timgm6mb-soundfont
  xdg-utils shared-mime-info libfile-mimeinfo-perl
  # tests and benchmarks
  ccache zip unzip libjpeg-turbo-progs gstreamer1.0-tools imagemagick xvfb xauth xdotool libxtst-dev python3 openssl
  desktop-file-utils  # desktop-file-validate, which the tests ask about every desktop entry the suite writes
  libglib2.0-bin  # gio: the tests start the suite's entries and ask for the types' defaults as desktops do
  clang  # the check that every source compiles on its own parses with clang's precompiled headers
  attr  # getfattr and setfattr, to look at the extended attributes the Photo Protector carries
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
