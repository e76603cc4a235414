# bash completion for hartcli: verbs, their sub-commands, options, and files and ports as values.
_hartcli()
{
    local cur prev verb i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    local verbs="ports doctor scan identify read write monitor command access caltable snapshot report universal set
        loop-test help"
    local common="--port --sub-device --demo --address --tag --long-address --serial --json --csv --json-pretty --timeout
        --retries -q --trace --lang -v --yes --fail-on-status --help --version"

    verb=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --port|--sub-device|--address|--tag|--long-address|--serial|--timeout|--retries|--trace|--lang|--from|--to|--codes|\
            --count|-o|--note|--as-found|--as-left|--scan-timeout|--max-failures|--tolerance)
                ((i++)) ;;
            -*) ;;
            *) verb=${COMP_WORDS[i]}; break ;;
        esac
    done

    case $prev in
        --port)
            COMPREPLY=($(compgen -f -- "${cur:-/dev/}"))
            [[ -z $cur && -d /dev/serial/by-id ]] && COMPREPLY=(/dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*)
            return ;;
        --trace|-o|--as-found|--as-left)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --lang) COMPREPLY=($(compgen -W "ru en" -- "$cur")); return ;;
        --demo) COMPREPLY=($(compgen -W "gauge gas" -- "$cur")); return ;;
        --sub-device|--address|--tag|--long-address|--serial|--timeout|--retries|--from|--to|--codes|--count|--note|\
        --scan-timeout|--max-failures|--tolerance)
            return ;;
    esac

    if [[ -z $verb ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$common" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$verbs" -- "$cur"))
        fi
        return
    fi

    local own=
    case $verb in
        scan) own="--from --to --scan-timeout --sub-devices" ;;
        monitor) own="--codes --count --burst --max-failures" ;;
        write|set) own="--dry-run" ;;
        caltable) own="-o --force --dry-run" ;;
        snapshot) own="--note --force --tolerance --dry-run" ;;
        report) own="-o --note --as-found --as-left --force" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$common $own" -- "$cur"))
        return
    fi
    # The word after the verb: its sub-command; a file after that.
    local after=${COMP_WORDS[i+1]}
    case $verb in
        help) COMPREPLY=($(compgen -W "$verbs" -- "$cur")) ;;
        access) COMPREPLY=($(compgen -W "forbid allow full" -- "$cur")) ;;
        caltable)
            if ((COMP_CWORD == i + 1)); then COMPREPLY=($(compgen -W "read write" -- "$cur"))
            elif [[ $after == write ]]; then COMPREPLY=($(compgen -f -- "$cur")); fi ;;
        snapshot)
            if ((COMP_CWORD == i + 1)); then COMPREPLY=($(compgen -W "save diff restore" -- "$cur"))
            else COMPREPLY=($(compgen -f -- "$cur")); fi ;;
        command)
            ((COMP_CWORD == i + 1)) && COMPREPLY=($(compgen -W "set-lower-point set-upper-point zero reset-trim
                fixed-current leave-fixed-current trim-4ma trim-20ma set-range range-lower-from-pv
                range-upper-from-pv reset-config-flag restart" -- "$cur")) ;;
        doctor) COMPREPLY=($(compgen -f -- "${cur:-/dev/}")) ;;
        set) compopt -o nospace 2>/dev/null
            COMPREPLY=($(compgen -W "tag= descriptor= message= date= long-tag= poll-address= loop-current-mode=
                damping= range= pv-unit= trim-4ma= trim-20ma=" -- "$cur")) ;;
        loop-test) ((COMP_CWORD == i + 1)) && COMPREPLY=($(compgen -W "4 12 20 end" -- "$cur")) ;;
    esac
}
complete -F _hartcli hartcli
