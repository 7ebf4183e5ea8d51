#!/bin/sh
# The console title of mipa.exe under wine, which shows a console only on a
# terminal: run on a pseudo-terminal (script), wine's console writes each
# title as an escape sequence. Expected: the unique temporary title
# "<ticks>/<pid>" that finds the console window, then the old title (empty
# here) followed by " rev. 2.17", then the old title again at the end.
#   title-test.sh WINE_RUN WINE_DIR STAGE RECORD_EXE
set -eu
run=$1 dir=$2 stage=$3 record=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$stage" "$work/mipa"
: > "$work/mipa/no_shortcut"
cd "$work/mipa"
MIPA_OPENER="Z:$(echo "$record" | tr / '\\\\')" MIPA_RECORD='Z:\dev\null' \
    timeout 120 script -qec "'$run' '$dir' mipa.exe '?'" /dev/null </dev/null >"$work/tty.txt" 2>&1
titles=$(LC_ALL=C grep -ao "$(printf '\033')\]0;[^$(printf '\007')]*" "$work/tty.txt" | cut -c5- | tr '\n' '|')
case "$titles" in
[0-9]*/[0-9]*"| rev. 2.17||")
    echo "titles: $titles"
    ;;
*)
    echo "unexpected console titles: $titles" >&2
    exit 1
    ;;
esac
