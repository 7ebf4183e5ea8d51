# Talks to a program of the Windows tests on a pseudo-terminal, as a learner
# at wine's console does (sourced by the console tests; wine shows its
# console on a terminal and writes there in the terminal's UTF-8):
#   pty_install STAGE NAME  a copy of the installation folder STAGE (link offer
#                           declined) in $work, removed at the end, as the
#                           working directory; fail TEXT then ends the test
#                           NAME with TEXT and what the terminal showed
#   pty_start DIR COMMAND   runs the command line under script(1) in DIR
#   pty_text                what the terminal shows so far, as plain text
#   pty_wait TEXT [N]       waits until TEXT was shown N times (default 1)
#   pty_type LINE           types LINE and Enter
#   pty_key BYTES           types the bytes (a Ctrl-C is \003)
#   pty_ctrl_c [ARGS]       a Ctrl-C as Windows delivers it to the program
#                           (mipa.exe, run with ARGS)
#   pty_end                 waits for the program to end

pty_install() {
    work=$(mktemp -d)
    trap 'exec 9>&- 2>/dev/null; rm -rf "$work"' EXIT
    cp -r "$1" "$work/mipa"
    : >"$work/mipa/no_shortcut"
    cd "$work/mipa"
    pty_test=$2
}

fail() {
    echo "$pty_test: $*" >&2
    echo "--- the terminal showed:" >&2
    pty_text >&2
    exit 1
}

# The terminal is switched to raw mode, without echo, before wine starts.
# wine's console does the same only when the program first reads: a line
# typed before that (the test types as soon as the prompt is shown, and on a
# slow machine the read comes later) would otherwise have its Enter turned
# into a line feed, which the console does not take as Enter, and a Ctrl-C
# would be a signal to wine instead of a key to the console. script(1) runs
# the command with $SHELL: /bin/sh here, as on a machine without a login.
pty_dir=
pty_start() {
    pty_dir=$1
    rm -f "$pty_dir/pty.in" "$pty_dir/pty.out"
    mkfifo "$pty_dir/pty.in"
    SHELL=/bin/sh script -qfec "stty raw -echo; exec $2" /dev/null <"$pty_dir/pty.in" >"$pty_dir/pty.out" 2>&1 &
    pty_pid=$!
    exec 9>"$pty_dir/pty.in"
}

# Escape sequences removed, a cursor moved right written as that many blanks,
# carriage returns dropped.
pty_text() {
    [ -n "$pty_dir" ] || return 0
    perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\e\][^\a]*\a//g; s/\r//g' \
        "$pty_dir/pty.out"
}

pty_shown() {
    [ "$(pty_text | LC_ALL=C grep -oF -- "$1" | wc -l)" -ge "$2" ]
}

# The text is looked for once more after the program ended: its last output
# may have come between the look and the end.
pty_wait() {
    want=${2:-1}
    i=0
    while ! pty_shown "$1" "$want"; do
        i=$((i + 1))
        if [ $i -gt 600 ] || { ! kill -0 "$pty_pid" 2>/dev/null && ! pty_shown "$1" "$want"; }; then
            echo "not shown ($want times): $1" >&2
            echo "--- the terminal showed:" >&2
            pty_text >&2
            return 1
        fi
        sleep 0.1
    done
}

pty_type() {
    printf '%s\r' "$1" >&9
}

pty_key() {
    printf "$1" >&9
}

# Windows gives a Ctrl-C to the console, which ends a read in progress, and
# to the handlers of the program, on a thread of its own. wine's console on
# a terminal does the first at the key, but the event does not reach the
# program's handlers there (wine 8). The test gives it as wine itself does,
# a SIGINT to the program's wine process (the one running, with exactly
# those arguments), a moment after the key has ended the read.
pty_ctrl_c() {
    # the program of this test: its arguments, and this test's folder as its
    # working folder (other tests may run the same arguments at once)
    pid=""
    for p in $(ps -eo pid=,stat=,args= | awk -v want="mipa.exe${1:+ $1}" '$2 !~ /^Z/ {
        $1 = $1; args = $0; sub(/^[^ ]+ [^ ]+ /, "", args); if (args == want) print $1 }'); do
        if [ "$(readlink "/proc/$p/cwd" 2>/dev/null)" = "$(pwd -P)" ]; then
            pid=$p
            break
        fi
    done
    [ -n "$pid" ] || return 1
    pty_key '\003'
    sleep 0.1
    kill -INT "$pid"
}

pty_end() {
    i=0
    while kill -0 "$pty_pid" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 300 ]; then
            echo "the program did not end" >&2
            kill "$pty_pid" 2>/dev/null
            return 1
        fi
        sleep 0.1
    done
    exec 9>&-
    wait "$pty_pid" 2>/dev/null || true
}
