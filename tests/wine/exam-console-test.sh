#!/bin/sh
# A mock examination in wine's console on a pseudo-terminal: the time runs
# out while the learner is typing an answer. The read of the console line
# ends at once (the typed part is dropped and not judged), the result follows,
# and the sitting is recorded with the one answer given. The same where the
# console's input cannot be written to (a handle for reading only), so that
# no Enter can be put there to end the read. A Ctrl-C in the sitting leaves
# it with its words, records nothing and waits for Enter.
#   exam-console-test.sh CASE WINE_RUN WINE_DIR STAGE CONSOLE_EXE ANSWERS_EXE
# CASE: time-up, time-up-read-only, ctrl-c.
set -eu
case_=$1 run=$2 dir=$3 stage=$4 console=$5 answers=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pty.sh"
pty_install "$stage" "exam-$case_"

mkdir -p dat/taro
printf '9\r\n10.0\r\n10.0\r\n10.0\r\n' >dat/taro/taro.txt
# twenty seconds pass at every reading of the clock: the twenty minutes of
# grade 9 are up some six seconds after the second problem is shown
export MIPA_FAKE_NOW=1797467415 MIPA_FAKE_TICKS=0,20000
first=$("$run" "$dir" "$answers" 9 k 99 9 4 20 2 "$MIPA_FAKE_NOW" | tr -d '\r' | head -1)
[ -n "$first" ] || fail "no answers"

console_args=
[ "$case_" = time-up-read-only ] && console_args=--read-only-input
pty_start "$work" "'$run' '$dir' '$console' $console_args mipa.exe taro s"
pty_wait "始めるにはEnterキーを押してください。" || fail "no rules"
pty_type ""
pty_wait "残り30問: " || fail "no first problem"
if [ "$case_" = ctrl-c ]; then
    pty_ctrl_c "taro s" || fail "no program to interrupt"
    pty_wait "終了するにはEnterキーを押してください。" || fail "no wait after Ctrl-C"
    pty_text | tr -d '\n' | grep -qF "= 試験が中断されました。記録はしません。終了するにはEnterキーを押してください。" ||
        fail "not the words of an interrupted sitting"
    sleep 1
    pty_shown "[code pages after the run" 1 && fail "no wait after Ctrl-C"
    pty_type ""
    pty_wait "[code pages after the run: output 932, input 932; status 1]" || fail "no end"
    pty_end
    [ ! -e dat/taro/taro_9_exam.txt ] || fail "recorded: $(cat dat/taro/taro_9_exam.txt)"
    echo "exam-$case_: ok"
    exit 0
fi
pty_type "$first"
pty_wait "残り29問: " || fail "no second problem"
pty_key "12"
pty_wait "45 * 9 = 12" || fail "the typed part is not shown while the sitting waits"
pty_wait "時間切れです。" || fail "the time did not run out while typing"
pty_wait "終了するにはEnterキーを押してください" || fail "no end of the sitting"
pty_type ""
pty_wait "[code pages after the run" || fail "the run did not end"
pty_end

text=$(pty_text)
for shown in "得点: 5点 / 200点 (合格点 120点) 不合格" "所要時間: 20分00秒" "あなたの答: (なし)"; do
    printf '%s\n' "$text" | grep -qF -- "$shown" || fail "not shown: $shown"
done
printf '%s\n' "$text" | grep -qF "あなたの答: 12" && fail "the typed part was judged"
[ "$(tr -d '\r' <dat/taro/taro_9_exam.txt)" = " 850815015 26/12/17 09:30:15 1200 k1/20 m0/10 5 200 120 0" ] ||
    fail "history: $(cat dat/taro/taro_9_exam.txt)"
echo "exam-$case_: ok"
