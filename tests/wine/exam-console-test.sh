#!/bin/sh
# A mock examination in wine's console on a pseudo-terminal: the time runs
# out while the learner is typing an answer. The read of the console line
# ends at once (the typed part is dropped and not judged), the result follows,
# and the sitting is recorded with the one answer given.
#   exam-console-test.sh WINE_RUN WINE_DIR STAGE CONSOLE_EXE ANSWERS_EXE
set -eu
run=$1 dir=$2 stage=$3 console=$4 answers=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pty.sh"
pty_install "$stage" exam

mkdir -p dat/taro
printf '9\r\n10.0\r\n10.0\r\n10.0\r\n' >dat/taro/taro.txt
# twenty seconds pass at every reading of the clock: the twenty minutes of
# grade 9 are up some six seconds after the second problem is shown
export MIPA_FAKE_NOW=1797467415 MIPA_FAKE_TICKS=0,20000
first=$("$run" "$dir" "$answers" 9 k 99 9 4 20 2 "$MIPA_FAKE_NOW" | tr -d '\r' | head -1)
[ -n "$first" ] || fail "no answers"

pty_start "$work" "'$run' '$dir' '$console' mipa.exe taro s"
pty_wait "始めるにはEnterキーを押してください。" || fail "no rules"
pty_type ""
pty_wait "残り30問: " || fail "no first problem"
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
echo "exam: ok"
