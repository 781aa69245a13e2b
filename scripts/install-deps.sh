#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need. Safe to run again.
set -euo pipefail

packages=(
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools
    qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qttest qml6-module-qtqml-models qt6-multimedia-dev qml6-module-qtmultimedia libqt6quickwidgets6
    gstreamer1.0-plugins-good libhidapi-dev libudev-dev libxi-dev libx11-dev libglib2.0-dev
    gsettings-desktop-schemas xvfb xauth x11-utils xdotool imagemagick sox libsox-fmt-mp3 fonts-dejavu-core fonts-wqy-microhei
    fonts-noto-cjk fonts-liberation2 qt6-translations-l10n
    cmake ninja-build g++ pkg-config desktop-file-utils appstream librsvg2-bin help2man
)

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
