#!/bin/sh
# A flash set in wine's console on a pseudo-terminal: the console takes the
# control sequences (alternate screen, cursor, positions), the numbers are
# drawn in the block font and cleared, the sum is asked at the normal prompt
# and the numbers are shown with the right sum; a Ctrl-C at the next set's
# prompt leaves the session with its words, records nothing and waits for
# Enter; the console's code pages are the learner's again after the run.
#   flash-console-test.sh WINE_RUN WINE_DIR STAGE CONSOLE_EXE
set -eu
run=$1 dir=$2 stage=$3 console=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pty.sh"
pty_install "$stage" "flash"

mkdir -p dat/taro
printf '5\r\n10.0\r\n10.0\r\n10.0\r\n' >dat/taro/taro.txt
pty_start "$work" "'$run' '$dir' '$console' mipa.exe taro f 1x3 3"
pty_wait "第1問 始めるにはEnterキーを押してください。" || fail "no first set"
pty_type ""
pty_wait "答えは？: " || fail "no answer prompt after the set"
pty_text | grep -qF "######" || fail "no number drawn in the block font"
pty_text | grep -qF "[?1049" && fail "the control sequences were shown as text"
pty_type "0"
pty_wait "第2問 始めるにはEnterキーを押してください。" || fail "no second set"
numbers=$(pty_text | grep -E '^[1-9] \+ [1-9] \+ [1-9] = [0-9]+$' | head -1)
[ -n "$numbers" ] || fail "the numbers and their sum are not shown"
pty_text | grep -qF "不正解です。" || fail "a wrong sum not told"
pty_ctrl_c "taro f 1x3 3" || fail "no program to interrupt"
pty_wait "終了するにはEnterキーを押してください。" || fail "no wait after Ctrl-C"
pty_text | grep -qF "フラッシュ暗算が中断されました。記録はしません。" || fail "not the words of a left session"
pty_type ""
pty_wait "[code pages after the run: output 932, input 932; status 1]" || fail "no end"
pty_end
[ ! -e dat/taro/taro_flash.txt ] || fail "recorded: $(cat dat/taro/taro_flash.txt)"
echo "flash: ok"
