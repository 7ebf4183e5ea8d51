#!/bin/sh
# The floors check: every include of another folder of src/ points down a
# floor, or sideways within a floor without a cycle between folders.
# Usage: tests/floors.sh [source dir]; prints the folder include graph with -v.
# Exit status 0 when the floors hold, 1 with the offending includes listed.
verbose=0
if [ "$1" = -v ]; then verbose=1; shift; fi
src="${1:-.}/src"
[ -d "$src" ] || { echo "floors.sh: no $src" >&2; exit 2; }

floor() {
    case "$1" in
    platform) echo 0 ;;
    console) echo 1 ;;
    problems | settings | records) echo 2 ;;
    drill | exam | flash | paper | mistakes | graphs | reports | desktop) echo 3 ;;
    run) echo 4 ;;
    main) echo 5 ;;
    *) echo unknown ;;
    esac
}

edges=$(mktemp) || exit 2
trap 'rm -f "$edges"' EXIT
# "from to file:line" for every include of a folder other than its own
(cd "$src" && grep -Hn '^#include "[a-z_]*/' -- *.cpp */*.cpp */*.h) |
    sed -E 's|^(([a-z_]+)/)?([^:]*):([0-9]+):#include "([a-z_]+)/.*|\2 \5 \1\3:\4|; s|^ |main |' |
    awk '$1 != $2' >"$edges"

status=0
while read -r from to where; do
    f=$(floor "$from") t=$(floor "$to")
    if [ "$f" = unknown ] || [ "$t" = unknown ]; then
        echo "$where: $from -> $to: a folder without a floor"
        status=1
    elif [ "$t" -gt "$f" ]; then
        echo "$where: $from -> $to points up"
        status=1
    fi
done <"$edges"

if ! cut -d' ' -f1,2 "$edges" | sort -u | tsort >/dev/null 2>&1; then
    echo "folder include cycle:"
    cut -d' ' -f1,2 "$edges" | sort -u | tsort 2>&1 >/dev/null |
        sed 's/^tsort: -: input contains a loop:/ a cycle through:/; s/^tsort: /   /'
    status=1
fi
if [ "$verbose" = 1 ]; then
    cut -d' ' -f1,2 "$edges" | sort -u | sed 's/ / -> /'
fi
exit $status
