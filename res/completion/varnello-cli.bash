# bash completion for varnello-cli                                    -*- shell-script -*-

# Images and containers of the formats read, by extension or by a Zipcode part's prefix (case
# ignored), the archives they come in, and folders.
_varnello_cli_images() {
    local formats='d64|d71|d81|d80|d82|g64|g71|t64|lnx|p[0-9][0-9]|s[0-9][0-9]|u[0-9][0-9]'
    formats+='|r[0-9][0-9]|d[0-9][0-9]|prg|nib|x64|cvt|arc|sda|sfx|ark|lbr|dnp|d1m|d2m|d4m'
    local archives='zip|7z|tar|tar.gz|tgz|tar.bz2|tbz2|tbz|tar.xz|txz|lha|lzh|gz|bz2|xz'
    local restore IFS=$'\n'
    restore=$(shopt -p extglob nocasematch)
    shopt -s extglob nocasematch
    COMPREPLY=($(compgen -d -- "$1")
               $(compgen -f -X "!@(*.@($formats|$archives)|?(*/)[1-4]!*)" -- "$1"))
    eval "$restore"
    compopt -o filenames 2>/dev/null
}

_varnello_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands='dir cat view ls dupes extract map check grep'
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --as)
            COMPREPLY=($(compgen -W 'basic asm hex petscii scrcode text picture' -- "$cur"))
            return ;;
        --sort)
            COMPREPLY=($(compgen -W '0 1 2 3 4 5 6 7 size name type start track sector geos
                                     offset' -- "$cur"))
            return ;;
        --to)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            compopt -o filenames 2>/dev/null
            return ;;
        --png)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.[pP][nN][gG]' -- "$cur"))
            compopt -o filenames 2>/dev/null
            return ;;
        --start | --name | --jobs)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        case ${COMP_WORDS[1]} in
            dir) options='--yes --json --sort' ;;
            cat) options='--yes --sort' ;;
            view) options='--yes --epyx --sort --start --as --png' ;;
            ls) options='--yes --json --hash --name --jobs' ;;
            dupes | check | grep) options='--yes --json --jobs' ;;
            extract) options='--yes --sort --to --p00' ;;
            map) options='--yes --sort --png' ;;
            *) return ;;
        esac
        COMPREPLY=($(compgen -W "$options --help --" -- "$cur"))
        return
    fi
    _varnello_cli_images "$cur"
}

complete -F _varnello_cli varnello-cli
