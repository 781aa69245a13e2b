#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Synthesizes the program's five sounds into the folder given as the only
# argument: a calm background loop (00.mp3), the start-up chime (01.wav), the
# page switch (02.wav), the link click (03.wav) and the button click (04.wav).
# All are quiet on purpose: they play over whatever else the desktop plays.
set -euo pipefail

out=${1:?usage: make-sounds.sh output-folder}

if ! command -v sox >/dev/null 2>&1; then
    echo "make-sounds.sh: sox is not installed; install the Debian packages sox and libsox-fmt-mp3" >&2
    exit 1
fi
if ! sox -h 2>/dev/null | grep -q '^AUDIO FILE FORMATS:.* mp3'; then
    echo "make-sounds.sh: sox cannot write mp3; install the Debian package libsox-fmt-mp3" >&2
    exit 1
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -R: the same noise on every run, so the files only change with this recipe.
synth() { sox -R -V1 -n -r 44100 -b 16 -c 1 "$@"; }
edit() { sox -R -V1 "$@"; }

# 00: a soft pad of an open chord that swells twice and fades at both ends, so
# the loop restarts without a click.
sox -R -V1 -r 44100 -c 4 -n -b 16 -c 2 "$work/pad.wav" \
    synth 8 sine 110 sine 164.81 sine 220.6 sine 329.2 \
    remix 1,3 2,4 tremolo 0.25 40 lowpass 1400 reverb 60 50 100 \
    fade q 1.5 8 1.5 gain -n -24
edit "$work/pad.wav" -C 96 "$out/00.mp3"

# 01: three bell tones rising by fifths, a little apart.
notes=(659.25 987.77 1318.51)
overtones=(1325.09 1985.42 2650.20)
delays=(0 0.11 0.22)
parts=()
for i in 0 1 2; do
    synth "$work/bell$i.wav" synth 1.3 sine "${notes[$i]}" sine "${overtones[$i]}" \
        remix - fade l 0.012 1.3 1.25 pad "${delays[$i]}" 0
    parts+=("$work/bell$i.wav")
done
edit -m "${parts[@]}" "$out/01.wav" pad 0 0.5 reverb 35 50 80 gain -n -14

# 02: a short breath of filtered noise with a faint rising tone under it.
synth "$work/air.wav" synth 0.32 pinknoise highpass 700 lowpass 5000 fade q 0.14 0.32 0.18
synth "$work/rise.wav" synth 0.32 sine 500:1500 fade q 0.14 0.32 0.18 vol 0.25
edit -m "$work/air.wav" "$work/rise.wav" "$out/02.wav" gain -n -17

# 03: a quick upward blip.
synth "$out/03.wav" synth 0.07 sine 1200:2100 fade l 0.002 0.07 0.06 gain -n -16

# 04: a soft tick: a short tone with a touch of noise for the edge.
synth "$work/body.wav" synth 0.035 sine 620 fade l 0.001 0.035 0.033
synth "$work/edge.wav" synth 0.008 whitenoise highpass 2500 fade l 0 0.008 0.007 pad 0 0.027
edit -m "$work/body.wav" "$work/edge.wav" "$out/04.wav" gain -n -16
