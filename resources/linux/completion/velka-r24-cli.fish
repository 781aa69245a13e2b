# SPDX-License-Identifier: GPL-2.0-or-later
# fish completion for velka-r24-cli

# The words after the program and its --emulate options, up to the cursor.
function __velka_r24_cli_words
    set -l words (commandline -opc)
    set -e words[1]
    while set -q words[1]; and string match -q -- '--emulate*' $words[1]
        set -e words[1]
    end
    string join \n -- $words
end

function __velka_r24_cli_at
    set -l words (__velka_r24_cli_words)
    test (count $words) -eq (count $argv); or return 1
    for i in (seq (count $argv))
        test "$argv[$i]" = '*'; or test "$argv[$i]" = "$words[$i]"; or return 1
    end
    return 0
end

function __velka_r24_cli_macros
    set -l program (commandline -opc)[1]
    $program macro list 2>/dev/null
end

set -l c velka-r24-cli
complete -c $c -f
complete -c $c -n '__velka_r24_cli_at' -l emulate -d 'use the virtual mouse; =STATE keeps it in a file'
complete -c $c -n '__velka_r24_cli_at' -l help -s h -d 'show help'
complete -c $c -n '__velka_r24_cli_at' -l version -d 'show the version'
complete -c $c -n '__velka_r24_cli_at' -a 'info show diff apply backup restore set bind unbind macro profile'
complete -c $c -n '__velka_r24_cli_at show; or __velka_r24_cli_at show "*"' -l json -d 'print JSON'
complete -c $c -n '__velka_r24_cli_at show; or __velka_r24_cli_at show "*"' -l device -d 'ask the mouse itself'
complete -c $c -n '__velka_r24_cli_at apply' -a '-' -d 'standard input'
complete -c $c -n '__velka_r24_cli_at apply; or __velka_r24_cli_at backup; or __velka_r24_cli_at restore' -F

complete -c $c -n '__velka_r24_cli_at set' -a 'rate dpi stage dpi-colors lighting colors scroll-swap cursor-speed scroll-lines double-click'
complete -c $c -n '__velka_r24_cli_at set rate' -a '125 250 500 1000'
complete -c $c -n '__velka_r24_cli_at set stage' -a '1 2 3 4 5 6 7 8'
complete -c $c -n '__velka_r24_cli_at set lighting' -a 'static twinkling breathing neon wave gliding finger-moving vertical-flipping yo-yo spotlight off'
complete -c $c -n '__velka_r24_cli_at set lighting "*"; and not __velka_r24_cli_at set lighting off' -a '--brightness --speed'
complete -c $c -n '__velka_r24_cli_at set lighting "*" --brightness; or __velka_r24_cli_at set lighting "*" --speed' -a '0 1 2 3 4 5 6 7'
complete -c $c -n '__velka_r24_cli_at set scroll-swap' -a 'on off'
for setting in cursor-speed scroll-lines double-click
    complete -c $c -n "__velka_r24_cli_at set $setting" -a '0 1 2 3 4 5 6 7 8 9 10'
end

complete -c $c -n '__velka_r24_cli_at bind; or __velka_r24_cli_at unbind' -a '1 2 3 4 5 6 7 8 9'
complete -c $c -n '__velka_r24_cli_at bind "*"' -a 'key combo mouse scroll triple-click dpi-switch led-toggle media fire macro'
complete -c $c -n '__velka_r24_cli_at bind "*" mouse; or __velka_r24_cli_at bind "*" fire' -a 'left right middle b4 b5'
complete -c $c -n '__velka_r24_cli_at bind "*" scroll' -a 'up down'
complete -c $c -n '__velka_r24_cli_at bind "*" media' -a 'next-track previous-track stop play-pause mute volume-up volume-down media-select mail calculator my-computer www-search www-home www-back www-forward www-stop www-refresh www-favorites'
complete -c $c -n '__velka_r24_cli_at bind "*" macro' -a '(__velka_r24_cli_macros)'
complete -c $c -n '__velka_r24_cli_at bind "*" macro "*"' -a 'normal repeat while-held'

complete -c $c -n '__velka_r24_cli_at macro' -a 'list new show set delete import export record'
for sub in show set delete import export record
    complete -c $c -n "__velka_r24_cli_at macro $sub" -a '(__velka_r24_cli_macros)'
end
complete -c $c -n '__velka_r24_cli_at macro import "*"; or __velka_r24_cli_at macro export "*"' -F
complete -c $c -n '__velka_r24_cli_at macro record "*"' -l seconds -r
complete -c $c -n '__velka_r24_cli_at macro show "*"' -l steps -d 'print the steps as "macro set" takes them'

complete -c $c -n '__velka_r24_cli_at profile' -a 'list switch export import reset'
for sub in switch export import reset
    complete -c $c -n "__velka_r24_cli_at profile $sub" -a '1 2 3 4 5 6 7 8 9 10'
end
complete -c $c -n '__velka_r24_cli_at profile import "*"; or __velka_r24_cli_at profile export "*"' -F
complete -c $c -n '__velka_r24_cli_at profile export "*" "*"' -l with-macros -d 'an archive with the macros its buttons play'
