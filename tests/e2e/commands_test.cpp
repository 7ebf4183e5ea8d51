// Whole runs of the name-line commands: refusals, grade and target changes,
// edit, remove and the grade-0 maximum value.
#include <gtest/gtest.h>

#include "../fixtures/expected_texts.h"
#include "harness.h"

namespace {

// Relative to the installation folder. The name stands in both the folder and the file, so a run
// whose command line begins with taro finds these settings.
const std::string SETTINGS = "dat/taro/taro.txt";

// Cuts at each single space with no quoting, so "taro m \"3'" gives taro, m and "3' with the lone
// quote mark kept. Two spaces in a row would give an empty word between them; one space at the end
// gives none.
std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> v;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        // The last word has no space after it. Left at npos, j + 1 would wrap to 0 and the loop
        // would start over without end; set to the size, it makes i pass the end.
        if (j == std::string::npos) j = line.size();
        v.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

// A whole grade-0 settings file. Tests edit it by text search: "99\t" must stand on the two
// maximum lines only, and "10\t# 問題数" must occur once. The comment on its first line differs from
// the one the program writes, so a rewrite of that line shows.
const std::string GRADE0 =
    "0\t\t\t\t# kyuu     「級」(9-1級, 0で個別設定)\n"
    "99\t\t\t\t# 演算する数の最大値1\n99\t\t\t\t# 演算する数の最大値2\n+-\t# 演算の種類\n"
    "10\t# 問題数\n5\t# 問題中の項数\n2\t# 表示フォーマット\n0\t# gpを使うか\ngnuplot\t# gp\n"
    "1\t# 全問\n1\t# fit\n1\t# hist\n10.0\t# 柱\n1\t# 分割\n10\t# 何練習\n-1\t# 待ち\n"
    "0.0\t# 目標\n";

// One run that must leave the settings file byte for byte as it was, whether the command is
// refused, declined or merely has nothing to do.
struct CommandCase {
    int kyuu;  // 0 uses GRADE0
    const char *line;
    // All of standard input. "" means the input ends at the first question, which is not the same
    // as an empty answer ("\n").
    const char *input;
    std::string out;
    int status;
};

// Each case gets its own installation, so no case depends on an earlier one and rows can be added
// or moved freely. A command that rewrites the settings cannot be a row here, because the last
// check would fail; it needs a test of its own.
void run_cases(const std::vector<CommandCase> &cases)
{
    for (const CommandCase &c : cases) {
        Install inst;
        const std::string file = c.kyuu == 0 ? GRADE0 : graded_settings(c.kyuu);
        inst.write(SETTINGS, file);
        RunResult r = inst.run(c.input, words(c.line));
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(inst.read(SETTINGS), file) << c.line;
    }
}

// Status 1 goes with a refused command, while answering no to the maximum or to the removal ends
// with 0.
TEST(Commands, RefusalsLeaveTheSettingsAsTheyWere)
{
    // A std::string, so that a plain literal can stand to the left of the + in the rows.
    const std::string C = CLOSING;
    // Where the input ends at a repeated question, the hint is printed once more and the run
    // stops: "x\n" gives question and hint twice, once for x and once for the end of input. The
    // answer "05" gets the refusal for grade 0; it is not read as 5.
    run_cases({
        {0, "taro m", "", "0級では'm','k','w'の引数は指定できません。\n\n" + C, 1},
        {0, "taro d m", "", "0級では'd m','d k','d w','d a'の引数は指定できません。\n\n" + C, 1},
        {0, "taro d all 5", "", "0級では'd m','d k','d w','d a'の引数は指定できません。\n\n" + C,
         1},
        {5, "taro d 60", "",
         "9-1級では表示日数を伸ばすときは日数の前に'm'か'k'か'w'かを指定してください。\n\n" + C, 1},
        {5, "taro d", "x\n",
         "種類を入力してください。(見取り算(m)/掛算(k)/割算(w)): \n(m/k/w)を入力してください。\n"
         "種類を入力してください。(見取り算(m)/掛算(k)/割算(w)): \n(m/k/w)を入力してください。\n" +
             std::string(PRESS_ENTER),
         1},
        {0, "taro c", "",
         "0級(条件詳細設定時)の級変更はできません。\nいったん、\"taro r\"でユーザファイルを削除し"
         "てください。\n\n" +
             C,
         1},
        {5, "taro c 12", "", "現在の級は5級です。\n\n級は12ではなく0-9にしてください。\n\n" + C, 1},
        {5, "taro c", "05\n",
         "現在の級は5級です。\n\n設定する級の値を入力してください。(3-9): \n"
         "9-1級から0級(条件詳細設定時)への級変更はできません。\nいったん、\"taro r\"でユーザファイ"
         "ルを削除してください。\n\n" +
             C,
         1},
        {5, "taro c", "",
         "現在の級は5級です。\n\n設定する級の値を入力してください。(3-9): \n"
         "(0-9)を入力してください。\n" +
             std::string(PRESS_ENTER),
         1},
        {5, "taro 120", "", "最大値の変更ができるのは0級(条件詳細設定時)だけです。\n\n" + C, 1},
        {0, "taro 4", "", "「演算する数の最大値」は5以上に設定してください。\n\n" + C, 1},
        {0, "taro 120", "no\n", "「演算する数の最大値」を120に変更しますか?(y/n): \n", 0},
        {0, "taro 120", "?\n",
         "「演算する数の最大値」を120に変更しますか?(y/n): \n(y/n)を入力してください。\n"
         "「演算する数の最大値」を120に変更しますか?(y/n): \n(y/n)を入力してください。\n" +
             std::string(PRESS_ENTER),
         0},
        {5, "taro r", "n\n",
         "\"taro\"さん用のユーザファイルを削除しますか?(y/n): \n"
         "ユーザファイル\"dat/taro/taro.txt\"はそのままです。\n\n" +
             C,
         0},
        {5, "taro r", "", "\"taro\"さん用のユーザファイルを削除しますか?(y/n): \n" + C, 0},
    });
}

// 3.5 minutes are shown in both forms, 0.5 * 60 giving the 30 seconds. The text ends without a
// line break, so in the expected outputs the next text follows it directly.
const std::string CONFIRM_350 = "新しい目標時間を3.50分(3'30\")に変更しますか?\n\t(y/n(終了)/別の目標時間): ";

// The category is given as "mitori" here, which must work like m. Each form starts from a fresh
// installation, since the first run changes the target.
TEST(TargetTime, BothFormsConfirmAndRewriteLineTwo)
{
    for (const char *time : {"3'30\"", "3.5"}) {
        Install inst;
        inst.write(SETTINGS, graded_settings(5) + "a fifth line\n");
        RunResult r = inst.run("y\n", {"taro", "mitori", time});
        EXPECT_EQ(r.out, "現在の目標時間は10.00分(10'00\")です。\n\n" + CONFIRM_350 +
                             "見取り算の目標時間を3.50分(3'30\")に変更しました。\n\n" + CLOSING)
            << time;
        // A changed target ends with status 1, as does a changed grade below; a confirmed maximum
        // ends with 0.
        EXPECT_EQ(r.status, 1);
        // The value is written with six decimals before the old comment; the
        // fifth line is not kept.
        EXPECT_EQ(inst.read(SETTINGS), graded_settings(5, "3.500000"));
        // The rewrite must leave no file of this name in the installation folder.
        EXPECT_FALSE(inst.exists("dum2"));
    }
}

// A time typed in place of y or n replaces the one on the command line and is itself put to the
// question: 4.25 is shown as 4'15", as 0.25 * 60 = 15. Only the multiplication line may change, so
// the first target keeps its "10.0".
TEST(TargetTime, AnotherTimeAtTheConfirmationAsksAgain)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    RunResult r = inst.run("4.25\ny\n", {"taro", "k", "3.5"});
    EXPECT_EQ(r.out, "現在の目標時間は10.00分(10'00\")です。\n\n" + CONFIRM_350 +
                         "新しい目標時間を4.25分(4'15\")に変更しますか?\n\t(y/n(終了)/別の目標時間): " +
                         "掛算の目標時間を4.25分(4'15\")に変更しました。\n\n" + CLOSING);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5, "10.0", "4.250000"));
}

TEST(TargetTime, RefusalsLeaveTheFileUnchanged)
{
    // Printed before the new time is looked at, so every row begins with it, malformed times
    // included.
    const std::string now = "現在の目標時間は10.00分(10'00\")です。\n\n";
    // Kept apart from the closing text because a refused confirmation prints it and then asks
    // again, while a malformed time on the command line ends the run with it.
    const std::string form_text =
        "目標時間が3分30秒のときは、 3.5 もしくは 3'30\" のように設定します。\n\n";
    const std::string form = form_text + CLOSING;
    const std::string c75 = "新しい目標時間を75.00分(75'00\")に変更しますか?\n\t(y/n(終了)/別の目標時間): ";
    // The order of the checks shows in the outputs. The form and the seconds are checked before
    // the question, so 3'75" never reaches it; the range 0.1-60 is checked only after y, so 75
    // does. The range message writes the value with six decimals for m and two for w. The end of
    // input counts as n.
    run_cases({
        {5, "taro m 3m30", "", now + form, 1},
        {5, "taro m \"3'", "", now + form, 1},
        {5, "taro m 3.5", "yes\n", now + CONFIRM_350 + form_text + CONFIRM_350 + "\n" + CLOSING, 1},
        {5, "taro m 3'75\"", "",
         now +
             "目標時間が3分30秒のときは、\"3.5\"もしくは\"3'30\"で設定します。\n"
             "秒を設定するとは60までの整数で設定します。\n\n" +
             CLOSING,
         1},
        {5, "taro m 3.5", "n\n", now + CONFIRM_350 + "\n" + CLOSING, 1},
        {5, "taro m 3.5", "", now + CONFIRM_350 + "\n" + CLOSING, 1},
        {5, "taro m 75", "y\n",
         now + c75 + "「見取り算目標時間」は75.000000ではなく0.1-60[分]にしてください。\n\n" +
             CLOSING,
         1},
        {5, "taro w 75", "y\n",
         now + c75 + "「割算目標時間」は75.00ではなく0.1-60[分]にしてください。\n\n" + CLOSING, 1},
    });
}

// The question for a category offers grade 9 only m and k, yet a division target can still be set.
// Its current value there is 0.00, and the fourth line is the one rewritten.
TEST(TargetTime, GradeNineAcceptsTheDivisionTarget)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(9));
    RunResult r = inst.run("y\n", {"taro", "w", "3.5"});
    EXPECT_EQ(r.out, "現在の目標時間は0.00分(0'00\")です。\n\n" + CONFIRM_350 +
                         "割算の目標時間を3.50分(3'30\")に変更しました。\n\n" + CLOSING);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(9, "10.0", "10.0", "3.500000"));
}

// The three targets differ from each other and from the usual 10.0, so a target lost, reset or
// moved to another line would show. Words after the grade are ignored, and a change to the present
// grade is carried out and reported like any other.
TEST(GradeChange, RewritesLineOneAndKeepsTheTargets)
{
    struct Case {
        const char *line;
        const char *input;
        std::string out;
        int to;
    } cases[] = {
        {"taro c", "7\n",
         "現在の級は5級です。\n\n設定する級の値を入力してください。(3-9): \n"
         "級を\"5級\"から\"7級\"に変更しました。\n\n",
         7},
        {"taro c 3 extra", "", "現在の級は5級です。\n\n級を\"5級\"から\"3級\"に変更しました。\n\n", 3},
        {"taro c 5", "", "現在の級は5級です。\n\n級を\"5級\"から\"5級\"に変更しました。\n\n", 5},
    };
    for (const Case &c : cases) {
        Install inst;
        inst.write(SETTINGS, graded_settings(5, "3.5", "4.0", "5.0"));
        RunResult r = inst.run(c.input, words(c.line));
        EXPECT_EQ(r.out, c.out + CLOSING) << c.line;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.read(SETTINGS), graded_settings(c.to, "3.5", "4.0", "5.0"));
    }
}

// The first input line answers the question, the empty second one the request to press Enter.
TEST(MaxValue, ConfirmedValueRewritesBothMaxima)
{
    Install inst;
    inst.write(SETTINGS, GRADE0);
    RunResult r = inst.run("y\n\n", {"taro", "120"});
    EXPECT_EQ(r.out, "「演算する数の最大値」を120に変更しますか?(y/n): \n"
                     "「演算する数の最大値」を120に変更しました。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 0);
    std::string expected = GRADE0;
    // The whole first line is replaced up to and including its line break: the grade stays 0 but
    // its comment becomes the program's own.
    expected.replace(0, expected.find('\n') + 1, "0\t\t\t\t# kyuu     「級」(0で表示なし,9-1級)\n");
    // Each pass finds the first "99\t" still left: after the first maximum has become "120\t", the
    // second pass reaches the other. Only the two digits are replaced, so the tabs and comments
    // stay.
    for (int i = 0; i < 2; i++) expected.replace(expected.find("99\t"), 2, "120");
    EXPECT_EQ(inst.read(SETTINGS), expected);
    EXPECT_FALSE(inst.exists("dum"));
}

// The faulty line stands after both maxima and is reported only after the y. Neither maximum may
// have reached the file by then.
TEST(MaxValue, FaultDuringTheRewriteKeepsTheFile)
{
    Install inst;
    std::string file = GRADE0;
    // The search includes the comment because another line of the file also begins with "10\t".
    file.replace(file.find("10\t# 問題数"), 2, "9");
    inst.write(SETTINGS, file);
    RunResult r = inst.run("y\n", {"taro", "120"});
    EXPECT_EQ(r.out, "「演算する数の最大値」を120に変更しますか?(y/n): \n"
                     "\"dat/taro/taro.txt\"で「問題数」は9ではなく10以上にしてください。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read(SETTINGS), file);
}

const std::string NO_COMMAND_HEAD =
    "お名前は\"山田太郎\"や\"山田_太郎\"のように、空白を入れずに1語で入力してください。\n"
    "お名前のあとには、空白で区切って次のコマンドを書けます。\n";
// Shown to a learner of grades 9-1 and also to a name that has no settings yet. Grade 0 has the
// shorter list below, without categories, grade change, mock exams or the mistakes drill.
const std::string GRADED_COMMANDS =
    "  m, k, w   見取り算、掛算、割算を練習します\n"
    "  m 3.5     見取り算の目標時間を3.5分(3'30\")にします(k、wも同じです)\n"
    "  d m       練習をしないで見取り算の記録を表示します\n"
    "  c         級を変更します\n"
    "  e         設定ファイルを編集します\n"
    "  r         ユーザファイルを削除します\n"
    "  s         模擬試験を受けます\n"
    "  am        みとり暗算を練習します(ak、awはかけ暗算、わり暗算です)\n"
    "  d am      練習をしないでみとり暗算の記録を表示します\n"
    "  c a       暗算の級を変更します\n"
    "  as        暗算の模擬試験を受けます\n"
    "  f         フラッシュ暗算を練習します(f 7はレベル7、f 2x5 3.0は2桁5口を3.0秒で)\n"
    "  x m       まちがえた見取り算の問題を練習します(k、w、am、ak、awも同じです)\n"
    "  p         試験用紙と解答を印刷用に作ります(p 5-1234-K7はその用紙をもう一度)\n"
    "  t         印刷した試験用紙を採点します(t 5-1234-K7のように用紙のコードを付けて)\n"
    "  h         保護者の方への今月の報告を作ります(h 2612は2026年12月の報告)\n"
    "  help      コマンド一覧のページを開きます\n\n";
const std::string GRADE0_COMMANDS = "  d         練習をしないで記録を表示します\n"
                                    "  e         設定ファイルを編集します\n"
                                    "  r         ユーザファイルを削除します\n"
                                    "  120       「演算する数の最大値」を120にします\n"
                                    "  f         フラッシュ暗算を練習します(f 7はレベル7、f 2x5 "
                                    "3.0は2桁5口を3.0秒で)\n"
                                    "  p         用紙のコード(p 5-1234-K7)の試験用紙と解答を"
                                    "印刷用に作ります\n"
                                    "  t         印刷した試験用紙を採点します(t "
                                    "5-1234-K7のように用紙のコードを付けて)\n"
                                    "  h         保護者の方への今月の報告を作ります(h "
                                    "2612は2026年12月の報告)\n"
                                    "  help      コマンド一覧のページを開きます\n\n";

// A second word that neither begins with a command letter nor is a number is
// most often the rest of a name: the learner is told so and shown the
// commands of their kind. A number keeps its meaning, in full-width digits
// too; full-width letters are no command letters.
TEST(Commands, AWordThatIsNoCommandIsSaid)
{
    const std::string C = CLOSING;
    const std::string head = "\"太郎\"はコマンドではありません。\n" + NO_COMMAND_HEAD;
    // The second line has a full-width space, which must separate words just as the plain one
    // does. Both are typed at the prompt, so the program does the splitting and its output begins
    // with the prompt.
    for (const char *line : {"山田 太郎", "山田　太郎"}) {
        Install inst;
        inst.write("dat/山田/山田.txt", graded_settings(5));
        RunResult r = inst.run(std::string(line) + "\n");
        EXPECT_EQ(r.out, texts::PROMPT + head + GRADED_COMMANDS + C) << line;
        EXPECT_EQ(r.status, 1);
        // Neither 太郎 nor the two words together may have become a learner.
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{"山田"});
    }
    // a new learner: said before the learner 山田 is made
    for (const char *line : {"山田 太郎", "山田　太郎"}) {
        Install inst;
        RunResult r = inst.run(std::string(line) + "\n");
        EXPECT_EQ(r.out, texts::PROMPT + head + GRADED_COMMANDS + C) << line;
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(inst.exists("dat/山田")) << line;
    }
    // The last three rows are numbers, so they get the answers of the maximum-value command: grade
    // 5 refuses any number, and grade 0 reads －３ as -3, which is below 5.
    run_cases({
        {0, "taro 太郎", "", head + GRADE0_COMMANDS + C, 1},
        {5, "taro Kenji", "",
         "\"Kenji\"はコマンドではありません。\n" + NO_COMMAND_HEAD + GRADED_COMMANDS + C, 1},
        // h and help are whole words: a word that merely begins with h is none
        {5, "taro hello", "",
         "\"hello\"はコマンドではありません。\n" + NO_COMMAND_HEAD + GRADED_COMMANDS + C, 1},
        {0, "taro he", "",
         "\"he\"はコマンドではありません。\n" + NO_COMMAND_HEAD + GRADE0_COMMANDS + C, 1},
        {5, "taro ｍ", "",
         "\"ｍ\"はコマンドではありません。\n" + NO_COMMAND_HEAD + GRADED_COMMANDS + C, 1},
        {5, "taro -3", "", "最大値の変更ができるのは0級(条件詳細設定時)だけです。\n\n" + C, 1},
        {5, "taro １２０", "", "最大値の変更ができるのは0級(条件詳細設定時)だけです。\n\n" + C, 1},
        {0, "taro －３", "", "「演算する数の最大値」は5以上に設定してください。\n\n" + C, 1},
    });
}

// x is matched by its whole token: a longer word is no command. Its
// category is asked like a plain run's or written after it (am for 暗算);
// anything else after it is refused, and grade 0 has no such drill.
TEST(Commands, MistakesDrillTakesItsCategory)
{
    const std::string C = CLOSING;
    const std::string none = "見取り算には、練習するまちがえた問題がありません。\n\n" + C;
    const std::string refused =
        "\"x\"のあとには種類(m、k、w、暗算ではam、ak、aw)だけを書いてください。\n\n" + C;
    // Having no mistakes to practise is no error and ends with 0; a wrong word after x ends with
    // 1. At grade 9 the answer w is refused, since only m and k are offered.
    run_cases({
        {5, "taro x", "m\n", "種類を入力してください。(見取り算(m)/掛算(k)/割算(w)): \n" + none, 0},
        {9, "taro x", "w\nm\n",
         "種類を入力してください。(見取り算(m)/掛算(k)): \n(m/k)を入力してください。\n"
         "種類を入力してください。(見取り算(m)/掛算(k)): \n" +
             none,
         0},
        {5, "taro x m", "", none, 0},
        {5, "taro x k", "", "掛算には、練習するまちがえた問題がありません。\n\n" + C, 0},
        {5, "taro x q", "", refused, 1},
        {5, "taro x m 3", "", refused, 1},
        {5, "taro x mk", "", refused, 1},
        {5, "taro xm", "",
         "\"xm\"はコマンドではありません。\n" + NO_COMMAND_HEAD + GRADED_COMMANDS + C, 1},
        {0, "taro x", "", "0級では、まちがえた問題の練習(x)はできません。\n\n" + C, 1},
    });
    // 暗算: the 暗算 grade is asked for first, as at any 暗算 command
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    // The 3 sets the 暗算 grade, which is separate from the learner's grade 5, and the same run then
    // goes on to the drill.
    RunResult r = inst.run("3\n", {"taro", "x", "ak"});
    EXPECT_EQ(r.out, "暗算の級がまだ決まっていません。\n暗算の級を入力してください。(1-10): \n"
                     "暗算の級を3級にしました。\n\n"
                     "かけ暗算には、練習するまちがえた問題がありません。\n\n" +
                         C);
    EXPECT_EQ(r.status, 0);
}

// A refused answer asks again, three times at most; upper-case letters are
// read as lower-case. The removal's question is not one of these.
TEST(Commands, RefusedAnswersAreAskedAgain)
{
    const std::string C = CLOSING;
    const std::string ask_m = "種類を入力してください。(見取り算(m)/掛算(k)/割算(w)): \n";
    const std::string again_m = "(m/k/w)を入力してください。\n";
    const std::string ask_max = "「演算する数の最大値」を120に変更しますか?(y/n): \n";
    const std::string again_max = "(y/n)を入力してください。\n";
    // The first question and three repeats make four refused answers. The m on the fifth input
    // line comes too late and must not start anything.
    std::string four_refusals;
    for (int i = 0; i < 4; i++) four_refusals += ask_m + again_m;
    run_cases({
        {5, "taro d", "a\nb\nc\nd\nm\n", four_refusals + PRESS_ENTER, 1},
        {5, "taro r", "Y\n", "\"taro\"さん用のユーザファイルを削除しますか?(y/n): \n" + C, 0},
        {0, "taro 120", "?\nN\n", ask_max + again_max + ask_max, 0},
    });

    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    // An empty line is refused like a wrong letter. "Kake" counts as k, so a longer word and a
    // capital are both accepted here.
    RunResult r = inst.run("x\n\nKake\n", {"taro", "d"});
    // rfind with position 0 tests only whether the output begins with the text; the record display
    // that follows is not compared.
    EXPECT_EQ(r.out.rfind(ask_m + again_m + ask_m + again_m + ask_m + "5級の掛算\n", 0), 0u)
        << r.out;

    inst.write(SETTINGS, GRADE0);
    r = inst.run("yes please\n\n", {"taro", "120"});
    EXPECT_EQ(r.out.rfind(ask_max + "「演算する数の最大値」を120に変更しました。\n", 0), 0u)
        << r.out;
    // The run before has changed both maxima, so the file is laid out anew.
    inst.write(SETTINGS, GRADE0);
    r = inst.run("x\nY\n\n", {"taro", "120"});
    EXPECT_EQ(
        r.out.rfind(ask_max + again_max + ask_max + "「演算する数の最大値」を120に変更しました。\n",
                    0),
        0u)
        << r.out;

    inst.write(SETTINGS, graded_settings(5));
    r = inst.run("x\n７\n", {"taro", "c"});
    EXPECT_EQ(
        r.out,
        "現在の級は5級です。\n\n設定する級の値を入力してください。(3-9): "
        "\n(0-9)を入力してください。\n"
        "設定する級の値を入力してください。(3-9): \n級を\"5級\"から\"7級\"に変更しました。\n\n" +
            C);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(7));
}

// At the target time's confirmation a text that is no time asks again;
// another time in full-width digits is a time; Y is y.
TEST(TargetTime, RefusedConfirmationsAreAskedAgain)
{
    const std::string now = "現在の目標時間は10.00分(10'00\")です。\n\n";
    const std::string form =
        "目標時間が3分30秒のときは、 3.5 もしくは 3'30\" のように設定します。\n\n";
    const std::string c425 =
        "新しい目標時間を4.25分(4'15\")に変更しますか?\n\t(y/n(終了)/別の目標時間): ";
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    // "yes" is refused here, although "yes please" passes at the maximum's question: this prompt
    // also takes times, and only a lone y or Y confirms.
    RunResult r = inst.run("yes\n４．２５\nY\n", {"taro", "k", "３．５"});
    EXPECT_EQ(r.out, now + CONFIRM_350 + form + CONFIRM_350 + c425 +
                         "掛算の目標時間を4.25分(4'15\")に変更しました。\n\n" + CLOSING);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5, "10.0", "4.250000"));

    inst.write(SETTINGS, graded_settings(5));
    // The four refusals use up the questions, so the final y is not taken and the file stays as it
    // was. A time with too many seconds counts as one of the four but gets its own explanation.
    r = inst.run("a\n3'75\"\nc\nd\ny\n", {"taro", "k", "3.5"});
    const std::string seconds = "目標時間が3分30秒のときは、\"3.5\"もしくは\"3'30\"で設定します。\n"
                                "秒を設定するとは60までの整数で設定します。\n\n";
    EXPECT_EQ(r.out, now + CONFIRM_350 + form + CONFIRM_350 + seconds + CONFIRM_350 + form +
                         CONFIRM_350 + form + CLOSING);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5));
}

// A learner whose name holds a full-width digit keeps that name; the grade-0
// maximum after it may be typed in full-width digits.
TEST(MaxValue, FullWidthDigitsAfterAFullWidthName)
{
    Install inst;
    inst.write("dat/たろう２/たろう２.txt", GRADE0);
    // Only the number may be turned into plain digits. If the name were converted too, the run
    // would look for another learner and the folder list below would differ.
    RunResult r = inst.run("たろう２　１２０\ny\n\n");
    EXPECT_EQ(r.out, texts::PROMPT +
                         "「演算する数の最大値」を120に変更しますか?(y/n): \n"
                         "「演算する数の最大値」を120に変更しました。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_NE(inst.read("dat/たろう２/たろう２.txt").find("120\t"), std::string::npos);
    EXPECT_EQ(inst.list("dat"), std::vector<std::string>{"たろう２"});
}

TEST(Edit, OpensTheSettingsFileAndEndsAtOnce)
{
    Install inst;
    edit_opens_the_settings_file(inst, "/", inst.display_env(), "設定ファイル: ");
}

// The name is made of characters a shell would take as operators, expansions or quotes. Read by a
// shell unquoted, it would no longer mean this one folder.
TEST(Remove, TakesExactlyThatLearnersFolder)
{
    Install inst;
    remove_takes_exactly_that_learners_folder(inst, "a&b;c|$`x'\"");
}

}  // namespace
