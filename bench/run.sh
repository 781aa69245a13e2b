#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Release into its own folder and measures the window and the tool
# against the virtual mouse. Figures are medians over interleaved rounds.
#
# Usage: bench/run.sh [--setup] [--no-build] [--build-dir DIR] [--rounds N] [--idle SECONDS]
#   --setup      install what the benchmark uses (Xvfb, xdotool, strace, GNU time)
#                and Debian's piper as the comparison peer; needs root or sudo
#   --no-build   measure DIR as it is
#   --build-dir  the Release build folder (default build-bench)
#   --rounds     rounds of each measurement (default 5)
#   --idle       seconds of each idle measurement (default 20)
#
# Window (under an Xvfb of its own): exec -> mapped, exec -> first frame, peak
# RSS after the opening, CPU and frames per second while idle with no page
# open and with the button page open, and ALL SAVE's first to last report
# against the floor of the device's mandated waits. When piper is installed
# it runs in the same rounds and the ratios are printed.
# Tool: wall time and peak RSS of info, show, set rate and profile switch
# (--emulate), of a bare QCoreApplication that exits, and the floor of the
# mandated waits of the two commands that send settings.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=build-bench
rounds=5
idle=20
do_build=1
setup=0
while [ $# -gt 0 ]; do
    case "$1" in
    --setup) setup=1 ;;
    --no-build) do_build=0 ;;
    --build-dir) build=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --idle) idle=$2; shift ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
    esac
    shift
done

if [ "$setup" = 1 ]; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends xvfb xdotool strace time piper gir1.2-gtk-3.0
fi
for tool in Xvfb xdotool strace /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bench/run.sh --setup installs it)" >&2; exit 1; }
done

build=$(realpath -m "$build")
if [ "$do_build" = 1 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target velka-r24 velka-r24-cli velka_modules_files >/dev/null
    cmake -S bench -B "$build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build/bench" >/dev/null
fi
window_program="$build/bin/velka-r24"
tool_program="$build/bin/velka-r24-cli"
bare="$build/bench/bare-core"
for program in "$window_program" "$tool_program" "$bare"; do
    [ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
done
peer=$(command -v piper || true)

work=$(mktemp -d)
xvfb=""
running=""
cleanup() {
    for pid in $running $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"

now_ms() { date +%s%3N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
record() { echo "$2" >>"$work/$1"; }
value() { median <"$work/$1" 2>/dev/null || echo nan; }

# Waits until the process shows a window; prints the time it did.
wait_mapped() {
    local pid=$1 window=""
    for _ in $(seq 2000); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        sleep 0.005
    done
    [ -n "$window" ] || return 1
    now_ms
    echo "$window" >"$work/window"
}

frames_between() { awk -v a="$2" -v b="$3" '$1 == "frame" && $2 >= a && $2 < b { n++ } END { print n + 0 }' "$1"; }

# CPU (% of a core) and frames per second over the idle period.
idle_phase() {
    local pid=$1 log=$2 prefix=$3 t0 t1 c0 c1
    c0=$(ticks "$pid"); t0=$(now_ms)
    sleep "$idle"
    c1=$(ticks "$pid"); t1=$(now_ms)
    record "$prefix-cpu" "$(awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * c / hz / (t / 1000) }')"
    [ -n "$log" ] && grep -q '^frame ' "$log" && record "$prefix-fps" "$(awk -v n="$(frames_between "$log" "$t0" "$t1")" -v t="$((t1 - t0))" 'BEGIN { printf "%.2f", n / (t / 1000) }')"
    return 0
}

click_window() {
    local x y
    eval "$(xdotool getwindowgeometry --shell "$(cat "$work/window")")"
    x=$((X + $1)); y=$((Y + $2))
    xdotool mousemove "$x" "$y" click 1
    xdotool mousemove 1270 790
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    running=""
}

window_round() {
    local log="$work/frames.log" t0 mapped first
    rm -rf "$work/home"; mkdir -p "$work/home"
    t0=$(now_ms)
    HOME="$work/home" VELKA_R24_FRAME_LOG=1 QT_QPA_PLATFORM=xcb "$window_program" --emulate 2>"$log" >/dev/null &
    running=$!
    mapped=$(wait_mapped "$running") || { echo "the window did not appear" >&2; cat "$log" >&2; exit 1; }
    record window-mapped "$((mapped - t0))"
    sleep 8  # the opening
    first=$(awk '$1 == "frame" { print $2; exit }' "$log")
    # A build without the frame log prints no frames: its frame figures stay empty.
    [ -n "$first" ] && record window-first-frame "$((first - t0))"
    record window-rss "$(peak_kib "$running")"
    idle_phase "$running" "$log" window-idle
    click_window 80 95  # "KEY" in the function menu
    sleep 2
    idle_phase "$running" "$log" window-buttons
    stop "$running"
}

peer_round() {
    local t0 mapped
    t0=$(now_ms)
    HOME="$work/home" "$peer" >/dev/null 2>&1 &
    running=$!
    mapped=$(wait_mapped "$running") || { echo "piper did not show a window" >&2; stop "$running"; return 0; }
    record peer-mapped "$((mapped - t0))"
    sleep 8
    record peer-rss "$(peak_kib "$running")"
    idle_phase "$running" "" peer-idle
    stop "$running"
}

# Mandated waits in an strace log: first to last (ms) and their sum (ms).
cat >"$work/waits.awk" <<'EOF'
        # A sleep of 8 or 64 ms on a thread other than the main one is a
        # mandated wait of an exchange; strace splits sleeps that overlap
        # a call of another thread into an unfinished and a resumed line.
        $1 == main || $2 < clicked { next }
        /unfinished \.\.\.>$/ { match($0, /tv_nsec=[0-9]+/); asked[$1] = substr($0, RSTART + 8, RLENGTH - 8); next }
        /<[0-9.]+>$/ {
            match($0, /<[0-9.]+>$/); d = substr($0, RSTART + 1, RLENGTH - 2)
            if (index($0, "resumed>")) { ns = asked[$1]; end = $2; start = end - d }
            else { match($0, /tv_nsec=[0-9]+/); ns = substr($0, RSTART + 8, RLENGTH - 8); start = $2; end = $2 + d }
            if (ns != 8000000 && ns != 64000000) next
            if (first == "" || start < first) first = start
            if (end > last) last = end
            sum += ns / 1e9
        }
        END { if (sum > 0) printf "%.1f %.1f\n", (last - first) * 1000, sum * 1000 }
EOF

# ALL SAVE under strace: the waits are the sleeps of the threads that run the
# exchanges; the floor is their sum, the time from the first to the last.
all_save_round() {
    local trace="$work/all-save.trace" main clicked program=""
    rm -f "$trace"
    QT_QPA_PLATFORM=xcb strace -f --seccomp-bpf -qq -ttt -T -e trace=clock_nanosleep,nanosleep -o "$trace" \
        "$window_program" --emulate >/dev/null 2>&1 &
    running=$!
    for _ in $(seq 200); do
        program=$(pgrep -P "$running" | head -n 1) && [ -n "$program" ] && break
        sleep 0.05
    done
    wait_mapped "$program" >/dev/null || { echo "the window did not appear under strace" >&2; exit 1; }
    sleep 10
    clicked=$(date +%s.%N)
    click_window 920 569  # "ALL SAVE"
    sleep 8
    kill "$program" 2>/dev/null || true
    stop "$running"
    main=$program
    awk -v main="$main" -v clicked="$clicked" -f "$work/waits.awk" "$trace" >"$work/all-save.line"
    if [ -s "$work/all-save.line" ]; then
        read -r span floor <"$work/all-save.line"
        record all-save-ms "$span"
        record all-save-floor "$floor"
        record all-save-ratio "$(awk -v a="$span" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')"
    fi
}

# Wall time (ms) and peak RSS (KiB) of one run.
timed() {
    local name=$1; shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    read -r seconds kib <"$work/time"
    record "$name-ms" "$(awk -v s="$seconds" 'BEGIN { printf "%.0f", s * 1000 }')"
    record "$name-rss" "$kib"
}

# The mandated waits of one tool command: the sleeps of every thread but the
# main one (which only waits for the exchanges to finish).
tool_floor() {
    local name=$1; shift
    local trace="$work/tool.trace" main
    strace -f --seccomp-bpf -qq -ttt -T -e trace=clock_nanosleep,nanosleep -o "$trace" "$@" >/dev/null 2>&1 || true
    main=$(awk 'NR == 1 || $1 < m { m = $1 } END { print m }' "$trace")
    awk -v main="$main" -v clicked=0 -f "$work/waits.awk" "$trace" >"$work/tool.line"
    [ -s "$work/tool.line" ] && record "$name-floor" "$(awk '{ print $2 }' "$work/tool.line")"
    return 0
}

state="$work/mouse.json"
tool() { "$tool_program" --emulate="$state" "$@"; }
export -f tool 2>/dev/null || true

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rounds: $rounds, idle periods: ${idle} s${peer:+, peer: piper $(dpkg-query -W -f='${Version}' piper 2>/dev/null)}"

for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    window_round
    [ -n "$peer" ] && peer_round
    all_save_round
    timed bare "$bare"
    timed info "$tool_program" --emulate="$state" info
    timed show "$tool_program" --emulate="$state" show
    timed rate "$tool_program" --emulate="$state" set rate $((round % 2 ? 500 : 1000))
    timed profile "$tool_program" --emulate="$state" profile switch $((round % 2 + 2))
    tool_floor rate "$tool_program" --emulate="$state" set rate $((round % 2 ? 1000 : 500))
    tool_floor profile "$tool_program" --emulate="$state" profile switch $((round % 2 + 3))
done

mib() { awk -v k="$1" 'BEGIN { if (k == "nan") print "nan"; else printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b == 0) print "-"; else printf "%.2f×", a / b }'; }

echo
echo "window (median)                       velka-r24    piper    ratio"
row() { printf "%-36s %10s %8s %8s\n" "$1" "$2" "$3" "$4"; }
pm=$(value peer-mapped); pr=$(value peer-rss); pc=$(value peer-idle-cpu)
row "exec -> mapped (ms)" "$(value window-mapped)" "$pm" "$(ratio "$(value window-mapped)" "$pm")"
row "exec -> first frame (ms)" "$(value window-first-frame)" "" ""
row "peak RSS after start (MiB)" "$(mib "$(value window-rss)")" "$(mib "$pr")" "$(ratio "$(value window-rss)" "$pr")"
row "idle CPU (% of a core)" "$(value window-idle-cpu)" "$pc" ""
row "idle frames per second" "$(value window-idle-fps)" "" ""
row "button page CPU (% of a core)" "$(value window-buttons-cpu)" "" ""
row "button page frames per second" "$(value window-buttons-fps)" "" ""
row "ALL SAVE first to last (ms)" "$(value all-save-ms)" "" ""
row "ALL SAVE floor of waits (ms)" "$(value all-save-floor)" "" ""
row "ALL SAVE / floor" "$(value all-save-ratio)" "" ""
echo
echo "tool (median)                         wall ms  peak MiB   ratio"
row "bare QCoreApplication" "$(value bare-ms)" "$(mib "$(value bare-rss)")" ""
row "info" "$(value info-ms)" "$(mib "$(value info-rss)")" "$(ratio "$(value info-ms)" "$(value bare-ms)") bare"
row "show" "$(value show-ms)" "$(mib "$(value show-rss)")" "$(ratio "$(value show-ms)" "$(value bare-ms)") bare"
row "set rate" "$(value rate-ms)" "$(mib "$(value rate-rss)")" "$(ratio "$(value rate-ms)" "$(value rate-floor)") floor"
row "profile switch" "$(value profile-ms)" "$(mib "$(value profile-rss)")" "$(ratio "$(value profile-ms)" "$(value profile-floor)") floor"
row "floor of waits: set rate" "$(value rate-floor)" "" ""
row "floor of waits: profile switch" "$(value profile-floor)" "" ""
