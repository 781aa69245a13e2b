#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts an already built program against the virtual mouse under an Xvfb of
# its own, clicks through the scene and saves screenshots into
# <build>/screenshots/:
#   1-opening.png          the opening state once the animation has ended
#   2-global-settings.png  the global-settings panel open
#   3-sensor-dpi-menu.png  the sensor page with the third stage's DPI choices open
#   4-lighting.png         the lighting page
#   5-buttons-menu.png     the button page with its action menu open
#   6-macro.png            the macro page with a recorded macro
# Usage: scripts/screenshots.sh [build-dir [locale [skin]]]   (default: build)
# With a locale (fr_FR, ja_JP, ...) a copy of the program starts without
# stored settings, so that the locale chooses the language, optionally in
# skin 2; the screenshots go into <build>/screenshots/<locale>-skin<N>/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
locale=${2:-}
skin=${3:-1}
program="$build/bin/velka-r24"
out="$build/screenshots"
[ -n "$locale" ] && out="$out/$locale-skin$skin"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    for pid in $app $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display number to descriptor 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 1100x700x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"

if [ -n "$locale" ]; then
    mkdir -p "$work/app"
    cp "$program" "$work/app/"
    cp -r "$build/bin/modules" "$work/app/"
    rm -rf "$work/app/modules/setting/apConfig.bin"
    program="$work/app/velka-r24"
    if [ "$skin" != 1 ]; then
        printf '[common]\ntotal=2\n0=1\n1=%s\n' "$skin" >"$work/app/modules/setting/apConfig.bin"
    fi
    export LANG="$locale.UTF-8" LC_ALL="" LC_MESSAGES="" LANGUAGE=""
fi
QT_QPA_PLATFORM=xcb "$program" --emulate >"$work/program.log" 2>&1 &
app=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^VELKA R24$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear:" >&2; cat "$work/program.log" >&2; exit 1; }
xdotool windowmove "$window" 50 50
left=50
top=50

# Clicks at a point of the scene (its coordinates are the window's).
click() {
    xdotool mousemove $((left + $1)) $((top + $2)) click 1
}
shot() {
    sleep "$2"
    import -window root -crop 1000x600+${left}+${top} +repage "$out/$1"
    echo "saved $out/$1"
}

# The opening: logo, background, then the menus sliding in.
shot 1-opening.png 6
click 904 20            # settings button of the top menu
shot 2-global-settings.png 1.5
click 904 20            # close the panel again
sleep 1.2
click 83 278            # "SENSOR" in the function menu
sleep 1.2
click 432 122           # the "▼" mark of DPI stage 3
xdotool mousemove $((left + 470)) $((top + 190))  # hover a choice
shot 3-sensor-dpi-menu.png 1.6

click 432 122           # close the choices again
sleep 0.5
click 80 217            # "COLOR"
shot 4-lighting.png 1.6
click 80 95             # "KEY"
sleep 1.6
click 743 121           # the action menu of the selected button
shot 5-buttons-menu.png 1.2
click 743 121
sleep 1.5
click 80 156            # "MACRO"
sleep 1.6
click 321 92            # add a macro
sleep 0.5
click 593 92            # record
sleep 0.3
xdotool key --delay 80 h e l l o
sleep 0.3
click 630 92            # stop
shot 6-macro.png 1.0
