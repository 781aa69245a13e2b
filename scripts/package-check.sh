#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a copy of this tree made outside it (so the
# checkout stays clean), runs lintian on it, unpacks it and checks that the
# unpacked programs run, their manual pages render and the tool's completion
# loads and completes in bash, zsh and fish.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/velka-r24"
tar -c --exclude=./.git --exclude='./build*' --exclude=./obj-\* --exclude=./debian/.debhelper . |
    tar -x -C "$work/velka-r24"
(cd "$work/velka-r24" && dpkg-buildpackage -b -us -uc)
debs=("$work"/velka-r24_*.deb)
deb=${debs[0]}
echo "package-check: built $(basename "$deb")"

lintian --fail-on error --display-level '>=warning' "$deb"

root="$work/root"
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
cli="$root/usr/bin/velka-r24-cli"

fail() { echo "package-check: $*" >&2; exit 1; }
[ "$("$cli" --version)" = "velka-r24-cli $version" ] || fail "velka-r24-cli --version is not $version"
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/velka-r24" --version 2>/dev/null)" = "velka-r24 $version" ] ||
    fail "velka-r24 --version is not $version"
"$cli" --emulate info

for page in "$root"/usr/share/man/man1/velka-r24.1.gz "$root"/usr/share/man/man1/velka-r24-cli.1.gz; do
    [ -f "$page" ] || fail "missing manual page $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "EXIT STATUS" || fail "$(basename "$page") has no EXIT STATUS"
done
MANWIDTH=80 man -l "$root/usr/share/man/man1/velka-r24-cli.1.gz" 2>/dev/null | grep -q 'while-held' ||
    fail "the tool's manual page lacks the command groups' help"

# A macro in the unpacked program's library, so completion has a name to offer.
macro=$("$cli" macro new)
completions="$root/usr/share"
bash_words=$(bash -c '
    source "$1/bash-completion/completions/velka-r24-cli"
    complete -p velka-r24-cli >/dev/null
    COMP_WORDS=("$2" bind 7 macro ""); COMP_CWORD=4
    _velka_r24_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completions" "$cli")
grep -qxF "$(printf '%q' "$macro")" <<<"$bash_words" || fail "bash does not complete the macro \"$macro\""

zsh -fc '
    fpath=("$1/zsh/vendor-completions" $fpath)
    autoload -Uz compinit && compinit -u -d "$2/zcompdump"
    [[ $_comps[velka-r24-cli] == _velka-r24-cli ]]' _ "$completions" "$work" ||
    fail "zsh does not load the completion"

fish_words=$(fish --no-config -c '
    source $argv[1]/fish/vendor_completions.d/velka-r24-cli.fish
    complete -C "$argv[2] bind 7 macro "' "$completions" "$cli")
grep -qxF "$macro" <<<"$fish_words" || fail "fish does not complete the macro \"$macro\""

echo "package-check: $(basename "$deb") passed"
