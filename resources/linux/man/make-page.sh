#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# make-page.sh PROGRAM INCLUDE OUTPUT: writes PROGRAM's manual page with
# help2man from the program's own --help and --version, so the page cannot
# drift from them; INCLUDE adds the sections help cannot give. The command
# list and each command group's help go in as they are printed.
set -eu

if [ -n "${VELKA_MAN_PROGRAM:-}" ]; then
    # help2man runs this script in place of the program.
    case "$1" in
    --version) exec "$VELKA_MAN_PROGRAM" --version ;;
    *) "$VELKA_MAN_PROGRAM" --help | sed '/^Commands:$/,$d' ;;
    esac
    exit 0
fi

program=$1 include=$2 output=$3
# The window prints its help without a display.
export QT_QPA_PLATFORM=offscreen
preformatted() {
    echo .nf
    sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\&&/"
    echo .fi
}

sections=$(mktemp)
trap 'rm -f "$sections"' EXIT
cat "$include" > "$sections"
if "$program" --help | grep -q '^Commands:$'; then
    {
        echo '[COMMANDS]'
        "$program" --help | sed -n '/^Commands:$/,/^$/{/^Commands:$/d;/^$/d;p}' | preformatted
        for command in $("$program" --help | sed -n 's/^.*see "\([a-z]*\) --help".*$/\1/p'); do
            echo ".SS $command"
            "$program" "$command" --help | preformatted
        done
    } >> "$sections"
fi
VELKA_MAN_PROGRAM=$program \
    help2man --no-info --section=1 --include="$sections" --output="$output" "$0"
