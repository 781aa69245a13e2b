#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is needed, builds, and starts the program against the virtual
# mouse. Without a display it runs under Xvfb and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
program="$PWD/${BUILD_DIR:-build}/bin/velka-r24"

if [ -n "${DISPLAY:-}" ]; then
    exec "$program" --emulate "$@"
fi

screenshot="$PWD/${BUILD_DIR:-build}/screenshot.png"
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" "$program" --emulate "$@" &
program_pid=$!
sleep "${SCREENSHOT_DELAY:-6}"
DISPLAY="$display" import -window root "$screenshot"
echo "No display: ran the program under Xvfb; screenshot saved to $screenshot"
