# SPDX-License-Identifier: GPL-2.0-or-later
# bash completion for velka-r24-cli

_velka_r24_cli_macros()
{
    local program=$1 word=$2 name
    word=${word#[\"\']}
    while IFS= read -r name; do
        # A placed macro is listed with its slot after a tab.
        name=${name%%$'\t'*}
        [[ $name == "$word"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("$program" macro list 2>/dev/null)
}

_velka_r24_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} program=${COMP_WORDS[0]}
    local -a words=()
    local i
    # The words after the program and its --emulate options.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${#words[@]} -eq 0 && ${COMP_WORDS[i]} == --emulate* ]] && continue
        words+=("${COMP_WORDS[i]}")
    done
    COMPREPLY=()

    local media="next-track previous-track stop play-pause mute volume-up volume-down
        media-select mail calculator my-computer www-search www-home www-back
        www-forward www-stop www-refresh www-favorites"
    local effects="static twinkling breathing neon wave gliding finger-moving
        vertical-flipping yo-yo spotlight"
    local mouse="left right middle b4 b5"

    case ${#words[@]} in
    0)
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--emulate --emulate= --help --version" -- "$cur"))
            [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
        else
            COMPREPLY=($(compgen -W "info show diff apply backup restore set bind unbind
                macro profile" -- "$cur"))
        fi
        return
        ;;
    esac

    local command=${words[0]} n=${#words[@]}
    case $command in
    show)
        COMPREPLY=($(compgen -W "--json --device --help" -- "$cur")) ;;
    info | diff)
        COMPREPLY=($(compgen -W "--help" -- "$cur")) ;;
    apply)
        ((n == 1)) && COMPREPLY=($(compgen -f -W "- --help" -- "$cur")) ;;
    backup | restore)
        ((n == 1)) && COMPREPLY=($(compgen -f -W "--help" -- "$cur")) ;;
    set)
        if ((n == 1)); then
            COMPREPLY=($(compgen -W "rate dpi stage dpi-colors lighting colors scroll-swap
                cursor-speed scroll-lines double-click --help" -- "$cur"))
        elif ((n == 2)); then
            case ${words[1]} in
            rate) COMPREPLY=($(compgen -W "125 250 500 1000" -- "$cur")) ;;
            stage) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8" -- "$cur")) ;;
            lighting) COMPREPLY=($(compgen -W "$effects off" -- "$cur")) ;;
            scroll-swap) COMPREPLY=($(compgen -W "on off" -- "$cur")) ;;
            cursor-speed | scroll-lines | double-click)
                COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10" -- "$cur")) ;;
            esac
        elif [[ ${words[1]} == lighting && ${words[2]} != off ]]; then
            case ${words[n - 1]} in
            --brightness | --speed) COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7" -- "$cur")) ;;
            *) COMPREPLY=($(compgen -W "--brightness --speed" -- "$cur")) ;;
            esac
        fi
        ;;
    unbind)
        ((n == 1)) && COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 --help" -- "$cur")) ;;
    bind)
        if ((n == 1)); then
            COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 --help" -- "$cur"))
        elif ((n == 2)); then
            COMPREPLY=($(compgen -W "key combo mouse scroll triple-click dpi-switch led-toggle
                media fire macro" -- "$cur"))
        elif ((n == 3)); then
            case ${words[2]} in
            mouse | fire) COMPREPLY=($(compgen -W "$mouse" -- "$cur")) ;;
            scroll) COMPREPLY=($(compgen -W "up down" -- "$cur")) ;;
            media) COMPREPLY=($(compgen -W "$media" -- "$cur")) ;;
            macro) _velka_r24_cli_macros "$program" "$cur" ;;
            esac
        elif ((n == 4)) && [[ ${words[2]} == macro ]]; then
            COMPREPLY=($(compgen -W "normal repeat while-held" -- "$cur"))
        fi
        ;;
    macro)
        if ((n == 1)); then
            COMPREPLY=($(compgen -W "list new show set delete import export record --help" -- "$cur"))
        elif ((n == 2)); then
            case ${words[1]} in
            show | set | delete | import | export | record) _velka_r24_cli_macros "$program" "$cur" ;;
            esac
        elif ((n == 3)); then
            case ${words[1]} in
            import | export) COMPREPLY=($(compgen -f -- "$cur")) ;;
            record) COMPREPLY=($(compgen -W "--seconds" -- "$cur")) ;;
            show) COMPREPLY=($(compgen -W "--steps" -- "$cur")) ;;
            esac
        fi
        ;;
    profile)
        if ((n == 1)); then
            COMPREPLY=($(compgen -W "list switch export import reset --help" -- "$cur"))
        elif ((n == 2)); then
            case ${words[1]} in
            switch | export | import | reset) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 10" -- "$cur")) ;;
            esac
        elif ((n == 3)) && [[ ${words[1]} == import || ${words[1]} == export ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
        elif ((n == 4)) && [[ ${words[1]} == export ]]; then
            COMPREPLY=($(compgen -W "--with-macros" -- "$cur"))
        fi
        ;;
    esac
}
complete -F _velka_r24_cli velka-r24-cli
