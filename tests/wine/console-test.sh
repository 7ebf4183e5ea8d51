#!/bin/sh
# mipa.exe in wine's console on a pseudo-terminal, where what the program
# writes goes through the console's own output path: the greeting and a
# drill must read as Japanese, also when the console was set to UTF-8 (code
# page 65001) before the start and a Japanese name is typed there; the
# console's code pages are the learner's again after the run, also after a
# Ctrl-C; a Ctrl-C in the drill leaves it with its words and waits for Enter.
# Answers typed with an input method in full-width digits and commas are
# right; a name typed with a character outside Shift_JIS is told which
# character cannot be used (also after a "?" typed as itself); Ctrl-Z and Enter at the name prompt end the
# input (no name) and the closing wait reads the console again.
#   console-test.sh CASE WINE_RUN WINE_DIR STAGE CONSOLE_EXE ANSWERS_EXE
# CASE: drill (the console as wine starts it), utf8-drill, utf8-ctrl-c,
# wide-drill (the drill answered in full-width forms), outside-name,
# drill-ctrl-c, ctrl-z-name, typed-question-name.
set -eu
case_=$1 run=$2 dir=$3 stage=$4 console=$5 answers=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pty.sh"
pty_install "$stage" "$case_"

# Grade 5 掛算 with graphs off, on the clocks of the whole-run tests.
name=taro
case $case_ in utf8-*) name=たろう ;; esac
mkdir -p "dat/$name"
printf '5\r\n10.0\r\n10.0\r\n10.0\r\n' >"dat/$name/$name.txt"
sed -i '7s/^1/0/' kyuu_conf/5k.txt
export MIPA_FAKE_NOW=1797467415 MIPA_FAKE_TICKS=1000,83456
"$run" "$dir" "$answers" 5 k 9999 99 4 20 2 "$MIPA_FAKE_NOW" | tr -d '\r' >"$work/answers.txt"
[ "$(wc -l <"$work/answers.txt")" -eq 20 ] || fail "no answers: $(cat "$work/answers.txt")"

cp_args=
case $case_ in utf8-*) cp_args="--cp 65001" ;; esac
pty_start "$work" "'$run' '$dir' '$console' $cp_args mipa.exe"
pty_wait "お名前は？: " || fail "no greeting"
if [ "$case_" = utf8-ctrl-c ]; then
    pty_key '\003'
    pty_wait "[code pages after the run" || fail "no end after Ctrl-C"
    pty_end
    pty_text | grep -qF "[code pages after the run: output 65001, input 65001;" ||
        fail "the code pages were not given back after Ctrl-C"
    echo "$case_: ok"
    exit 0
fi
if [ "$case_" = outside-name ] || [ "$case_" = typed-question-name ]; then
    # the lost character, not a "?" typed before it, is named
    typed="𠮷田" shown_name="??田" column=1
    [ "$case_" = typed-question-name ] && typed="山?𠮷" shown_name="山???" column=3
    pty_type "$typed k"
    pty_wait "終了するにはEnterキーを押してください" || fail "no end of the run"
    pty_type ""
    pty_wait "[code pages after the run" || fail "the run did not end"
    pty_end
    text=$(pty_text)
    for shown in "\"$shown_name\"はお名前として使えません。" "${column}文字目の\"?\"はお名前に使えません。" \
        'シフトJIS(Windowsの文字コード)で表せない文字(一部の人名用の漢字など)は"?"になるので、別の字で入力してください。'; do
        printf '%s\n' "$text" | grep -qF -- "$shown" || fail "not shown: $shown"
    done
    echo "$case_: ok"
    exit 0
fi
if [ "$case_" = ctrl-z-name ]; then
    pty_key '\032\r'
    pty_wait "終了するにはEnterキーを押してください。" || fail "no end of the input"
    pty_text | grep -qF "お名前が入力されなかったのでプログラムを終了します。" || fail "a name was read"
    pty_type ""
    pty_wait "[code pages after the run: output 932, input 932; status 1]" || fail "no end"
    pty_end
    echo "$case_: ok"
    exit 0
fi
if [ "$case_" = wide-drill ]; then
    sed -i 's/0/０/g; s/1/１/g; s/2/２/g; s/3/３/g; s/4/４/g; s/5/５/g; s/6/６/g; s/7/７/g;
        s/8/８/g; s/9/９/g; s/,/，/g' "$work/answers.txt"
    grep -q '，' "$work/answers.txt" || fail "no grouped answer: $(cat "$work/answers.txt")"
fi
pty_type "$name k"
pty_wait "5級の掛算" || fail "no headline"
if [ "$case_" = drill-ctrl-c ]; then
    pty_wait "= " || fail "no first problem"
    pty_ctrl_c || fail "no program to interrupt"
    pty_wait "終了するにはEnterキーを押してください。" || fail "no wait after Ctrl-C"
    pty_text | tr -d '\n' | grep -qF "= 練習が中断されました。この練習は記録しません。終了するにはEnterキーを押してください。" ||
        fail "not the words of an interrupted drill"
    sleep 1
    pty_shown "[code pages after the run" 1 && fail "no wait after Ctrl-C"
    pty_type ""
    pty_wait "[code pages after the run: output 932, input 932; status 1]" || fail "no end"
    pty_end
    [ ! -e "dat/$name/${name}_5k.txt" ] || fail "recorded: $(cat "dat/$name/${name}_5k.txt")"
    echo "$case_: ok"
    exit 0
fi
n=0
while read -r a; do
    n=$((n + 1))
    pty_wait "= " "$n" || fail "problem $n not shown"
    if [ $n -le 10 ]; then
        pty_type "$a"
    elif [ "$case_" = wide-drill ]; then
        pty_type "￥　$a"
    else
        pty_type "\\$a"
    fi
done <"$work/answers.txt"
pty_wait "終了するにはEnterキーを押してください" || fail "no end of the drill"
pty_type ""
pty_wait "[code pages after the run" || fail "the run did not end"
pty_end

text=$(pty_text)
for shown in "1項目の数の最大値は     9999 です。" "1問あたり:   4.17秒 で解きました。" \
    "全問:       83.46秒,   1.39分 で解きました。" "全問正解です。" "プログラムを終了します。"; do
    printf '%s\n' "$text" | grep -qF -- "$shown" || fail "not shown: $shown"
done
printf '%s\n' "$text" | grep -qF "もう一度" && fail "an answer was refused"
cp_after=932
case $case_ in utf8-*) cp_after=65001 ;; esac
printf '%s\n' "$text" | grep -qF "[code pages after the run: output $cp_after, input $cp_after; status 0]" ||
    fail "the code pages were not given back ($cp_after)"
[ "$(cat "dat/$name/${name}_5k.txt" | tr -d '\r')" = " 850815015 26/12/17 09:30:15 9999 99 4 20 2 0   4.17  83.46" ] ||
    fail "record: $(cat "dat/$name/${name}_5k.txt")"
echo "$case_: ok"
