#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian 12 packages the program and its tests need. Safe to run again.
set -euo pipefail

# Three groups; with group names as arguments only those are installed.
#   build: compiling, and drawing the icons, sounds and manual pages at build time
#   run:   what the programs load at run time (QML modules, GStreamer
#          plugins, GSettings schemas, fonts, Qt's translations)
#   test:  the test suite, the screenshots, and building and checking the package
build=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-multimedia-dev
    libhidapi-dev libudev-dev libxi-dev libx11-dev libglib2.0-dev libarchive-dev
    sox libsox-fmt-mp3 librsvg2-bin help2man
)
run=(
    qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qtqml-models libqt6quickwidgets6 qt6-wayland
    gstreamer1.0-plugins-good gsettings-desktop-schemas
    fonts-dejavu-core fonts-wqy-microhei fonts-noto-cjk fonts-liberation2 qt6-translations-l10n
)
test=(
    qml6-module-qttest xvfb xauth x11-utils xdotool openbox imagemagick desktop-file-utils appstream
    debhelper dpkg-dev fakeroot lintian man-db zsh fish
)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build run test)
packages=()
for group in "${groups[@]}"; do
    case $group in
    build) packages+=("${build[@]}") ;;
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "install-deps.sh: unknown group $group (build, run, test)" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
