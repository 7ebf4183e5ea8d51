#!/bin/sh
# Runs a program of the Windows tests under wine:
#   wine-run.sh DIR PROGRAM.exe [ARGS...]    (DIR holds the tests' wine prefix and home)
#   wine-run.sh DIR --start | --stop        (a wineserver kept running between the
#                                            tests, so that each wine start is quick)
# A private prefix and HOME, no display, no desktop menus or add-on installers,
# a Japanese locale (so that the ANSI code page is 932), Japan's time zone,
# wine's own messages off, and a time limit.
set -eu
dir=$1
shift
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "wine-run.sh: the locale ja_JP.UTF-8 is missing (locale-gen it)" >&2
    exit 1
fi
export WINEPREFIX="$dir/prefix" HOME="$dir/home"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=JST-9
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME/Desktop"   # wine links the user's Desktop here, not to HOME
case "$1" in
--start)
    # The server, wine's services and the desktop process (which the shell
    # link's COM object needs) start here, detached from the test runner's
    # output: started from inside a test they would keep its pipes open.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    timeout 300 wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    nohup wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
    sleep 1
    exit 0
    ;;
--stop)
    wineserver -k 2>/dev/null || true
    exit 0
    ;;
esac
# On a terminal wine gives the program a console on it. wine stays in the
# terminal's foreground process group (timeout's own group would put it in
# the background, where the console's first read of the terminal stops every
# process of the group).
if [ -t 1 ]; then
    exec timeout --foreground "${MIPA_WINE_TIMEOUT:-600}" wine "$@"
fi
# Otherwise the output goes through files: a process that wine starts on the
# way (its desktop, services) must not hold the caller's pipes open.
out=$(mktemp) err=$(mktemp)
rc=0
timeout "${MIPA_WINE_TIMEOUT:-600}" wine "$@" >"$out" 2>"$err" || rc=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $rc
