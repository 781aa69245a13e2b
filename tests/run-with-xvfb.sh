#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program on the xcb platform against an Xvfb of its own, on a
# free display number that Xvfb picks itself, and stops that Xvfb afterwards.
# With --window-manager first, openbox manages the display's windows.
# Exits with 77 (skipped) when Xvfb, xdotool or that window manager is not
# installed.
set -u

wm=""
if [ "${1:-}" = --window-manager ]; then
    shift
    wm=openbox
fi
for tool in Xvfb xdotool $wm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it); the test needs a real X server"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=""
wmpid=""
cleanup() {
    if [ -n "$wmpid" ]; then
        kill "$wmpid" 2>/dev/null
        wait "$wmpid" 2>/dev/null
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes the display number to descriptor 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!

for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
display=$(head -n 1 "$work/display")
if [ -z "$display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi

if [ -n "$wm" ]; then
    DISPLAY=":$display" "$wm" >"$work/wm.log" 2>&1 &
    wmpid=$!
    # A window manager announces itself on the root window once it runs.
    for _ in $(seq 100); do
        DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

# The X server started here is the session, whatever desktop runs around it.
env -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
