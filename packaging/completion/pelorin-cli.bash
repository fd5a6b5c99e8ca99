# bash completion for pelorin-cli
#
# Commands and options come from the program's own help texts, so they are always those of the
# installed program; datum names and row numbers come from "pelorin-cli datums" with the
# --catalogue and --data-dir given on the line. Words of the line are only ever passed to the
# program as arguments, never evaluated.

# The word as the program will see it: one pair of enclosing quotes and backslash escapes removed,
# a leading ~/ as the home folder.
_pelorin_cli_unquote() {
    local w=$1
    case $w in
        \"*\" | \'*\') w=${w:1:${#w}-2} ;;
        \"* | \'*) w=${w:1} ;;
        *) w=$(printf '%s' "$w" | sed 's/\\\(.\)/\1/g') ;;
    esac
    [[ $w == "~/"* ]] && w=$HOME/${w:2}
    printf '%s' "$w"
}

# Offers each line of standard input that begins with the word being completed, quoted for the
# command line unless the word is opened by a quote (readline then completes inside it).
_pelorin_cli_offer() {
    local cur=$1 quoted= line prefix
    case $cur in
        \"* | \'*) quoted=1 ;;
    esac
    prefix=$(_pelorin_cli_unquote "$cur")
    while IFS= read -r line; do
        [[ -z $line || $line != "$prefix"* ]] && continue
        if [[ -n $quoted ]]; then
            COMPREPLY+=("$line")
        else
            COMPREPLY+=("$(printf '%q' "$line")")
        fi
    done
}

_pelorin_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    program=$(_pelorin_cli_unquote "$program")
    COMPREPLY=()

    # The global options before the command, and the command with its position.
    local -a global=()
    local command= command_at=0 i w
    for ((i = 1; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        case $w in
            --catalogue | --data-dir)
                if ((i + 1 < COMP_CWORD)); then
                    global+=("$w" "$(_pelorin_cli_unquote "${COMP_WORDS[i + 1]}")")
                fi
                ((i++))
                ;;
            --catalogue=* | --data-dir=*)
                global+=("${w%%=*}" "$(_pelorin_cli_unquote "${w#*=}")")
                ;;
            -*) ;;
            *)
                command=$w
                command_at=$i
                break
                ;;
        esac
    done

    case $prev in
        --catalogue | --settings | --save-settings | --report | --pairs)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            compopt -o filenames 2>/dev/null
            return
            ;;
        --data-dir)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            compopt -o filenames 2>/dev/null
            return
            ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--catalogue --data-dir --help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$("$program" --help 2>/dev/null |
                sed -n '/^Commands:/,/^$/{/^  [a-z]/{s/^  \([a-z][a-z0-9-]*\).*/\1/p}}')" -- "$cur")
        fi
        return
    fi

    local help
    help=$("$program" "$command" --help 2>/dev/null) || return

    # A datum: a row number or a catalogue name.
    case $prev in
        --datum | --from | --to)
            _pelorin_cli_offer "$cur" < <("$program" "${global[@]}" datums 2>/dev/null |
                awk -F '\t' '!/^#/ && $2 != "" { print $1; print $2 }')
            return
            ;;
    esac

    # The values an option's help names ("--from-type geo|grid|ecef"); a --to- option shares its
    # --from- twin's values.
    if [[ $prev == --* ]]; then
        local option=$prev values
        [[ $option == --to-* ]] && ! grep -q -- "$option [a-z*]*|" <<<"$help" && option=--from-${option#--to-}
        values=$(grep -o -- "$option [a-z0-9*]*|[a-z0-9|*]*" <<<"$help" | head -n 1)
        if [[ -n $values ]]; then
            values=${values#* }
            mapfile -t COMPREPLY < <(compgen -W "${values//|/ }" -- "$cur")
            return
        fi
        # An option with a value the help names in capitals (N, SECONDS, URL): nothing to offer.
        if grep -q -- "$prev [A-Z]" <<<"$help"; then
            return
        fi
    fi

    if [[ $cur == -* ]]; then
        local options
        options=$(grep -o -- '--[a-z][a-z0-9-]*[a-z0-9]' <<<"$help" | sort -u)
        if grep -q -- '--to-\.\.\. twin' <<<"$help"; then
            options+=$'\n'$(sed -n 's/^--from-/--to-/p' <<<"$options")
        fi
        mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")
        return
    fi

    # The first word after a command with actions ("catalogue show|code|decode", "grid info ...").
    local actions
    actions=$(grep -o -- "\b$command [a-z][a-z|]*" <<<"${help%%$'\n'*}" | sed "s/^$command //" | tr '|' '\n' | sort -u)
    if [[ -n $actions && $((COMP_CWORD - command_at)) -eq 1 ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$actions" -- "$cur")
        return
    fi

    case $command in
        regional)
            _pelorin_cli_offer "$cur" < <(for i in $(seq 1 85); do printf 'MSK-%02d\n' "$i"; done)
            ;;
        catalogue)
            _pelorin_cli_offer "$cur" < <("$program" "${global[@]}" datums 2>/dev/null |
                awk -F '\t' '!/^#/ && $2 != "" { print $2 }')
            ;;
        datums | selftest) ;;
        *)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            compopt -o filenames 2>/dev/null
            ;;
    esac
}

complete -F _pelorin_cli pelorin-cli
