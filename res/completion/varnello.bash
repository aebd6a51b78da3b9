# bash completion for varnello                                        -*- shell-script -*-

# An image or container of a format read, by extension or by a Zipcode part's prefix (case
# ignored), an archive, or a folder to open as a collection.
_varnello() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--help --version --' -- "$cur"))
        return
    fi
    local formats='d64|d71|d81|d80|d82|g64|g71|t64|lnx|p[0-9][0-9]|s[0-9][0-9]|u[0-9][0-9]'
    formats+='|r[0-9][0-9]|d[0-9][0-9]|prg|nib|x64|cvt|arc|sda|sfx|ark|lbr|dnp|d1m|d2m|d4m'
    local archives='zip|7z|tar|tar.gz|tgz|tar.bz2|tbz2|tbz|tar.xz|txz|lha|lzh|gz|bz2|xz'
    local restore IFS=$'\n'
    restore=$(shopt -p extglob nocasematch)
    shopt -s extglob nocasematch
    COMPREPLY=($(compgen -d -- "$cur")
               $(compgen -f -X "!@(*.@($formats|$archives)|?(*/)[1-4]!*)" -- "$cur"))
    eval "$restore"
    compopt -o filenames 2>/dev/null
}

complete -F _varnello varnello
