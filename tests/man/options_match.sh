#!/usr/bin/env bash
# options_match.sh PROGRAM PAGE: the options PROGRAM's --help names are the options its manual
# page names, and groff reads the page without a warning.
set -euo pipefail
program=$1
page=$2

# The options named in a text: --word, and -x standing alone (not the dash of "sub-directory").
options() {
    grep -oE '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}

help=$("$program" --help | options)
# The page's minus signs as dashes, its font changes left out.
man=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page" | options)
if [[ "$help" != "$man" ]]; then
    echo "options of $program --help and of $page differ (< help, > page):" >&2
    diff <(echo "$help") <(echo "$man") >&2 || true
    exit 1
fi

if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [[ -n "$warnings" ]]; then
        echo "groff warns about $page:" >&2
        echo "$warnings" >&2
        exit 1
    fi
fi
echo "$(echo "$help" | wc -l) options in both"
