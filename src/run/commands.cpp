/*
** The name-line commands: the whole-word ones (f, x, p, t), then by the first
** character of tok1 in the order m/k/w, d, c, e, r, s, anything else.
*/
#include "run/commands.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "desktop/editor.h"
#include "platform/platform.h"
#include "reports/opener.h"
#include "reports/parents_report.h"
#include "settings/anzan_grade.h"
#include "settings/conditions.h"
#include "settings/editing.h"
#include "settings/user_settings.h"
#include "settings/values.h"

/* Everything a command needs to see or change. */
struct CommandContext {
    NameLine *line;
    const UserSettings *us;
    TextFile *settings;
    const std::string *path;
    CommandResult *out;
};

static bool starts_with_one_of(const std::string &s, const char *letters)
{
    return !s.empty() && std::strchr(letters, s[0]) != nullptr;
}

/* The end after a question gave up asking: the refusal's message, which
** end of input has not printed, and the press-Enter text. */
[[noreturn]] static void end_refused(AnswerRefusal refusal, bool eof, int status)
{
    if (eof) std::printf("%s", refusal(""));
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    end_run(status);
}

static const char *refuse_category_9(const std::string &word)
{
    return starts_with_one_of(word, "mk") ? nullptr : "(m/k)を入力してください。\n";
}

static const char *refuse_category(const std::string &word)
{
    return starts_with_one_of(word, "mkw") ? nullptr : "(m/k/w)を入力してください。\n";
}

char input_category(int kyuu)
{
    const bool nine = kyuu == 9;
    bool eof;
    std::string answer =
        ask_until_taken(nine ? "種類を入力してください。(見取り算(m)/掛算(k)): "
                             : "種類を入力してください。(見取り算(m)/掛算(k)/割算(w)): ",
                        nine ? refuse_category_9 : refuse_category, true, &eof);
    if (!answer.empty()) return answer[0];
    end_refused(nine ? refuse_category_9 : refuse_category, eof, 1);
}

static const char *refuse_kyuu(const std::string &word)
{
    int v;
    return read_int_value(word, &v) && v >= 0 && v <= 9 ? nullptr : "(0-9)を入力してください。\n";
}

std::string input_kyuu()
{
    bool eof;
    std::string answer =
        ask_until_taken("設定する級の値を入力してください。(3-9): ", refuse_kyuu, true, &eof);
    if (!answer.empty()) return answer.substr(0, 1);
    end_refused(refuse_kyuu, eof, 1);
}

/* ---- 暗算: the mental categories and their examination ---- */

[[noreturn]] static void refuse_unknown_command(const CommandContext &cx);

[[noreturn]] static void refuse_anzan_at_grade_0()
{
    std::printf("0級(条件詳細設定時)には暗算の級がないので、暗算の練習と試験はできません。\n\n");
    end_with_closing(1);
}

static const char *refuse_anzan_kyuu(const std::string &word)
{
    int v;
    return read_int_value(word, &v) && v >= 1 && v <= ANZAN_KYUU_MAX
               ? nullptr
               : "(1-10)を入力してください。\n";
}

/* Sets the learner's 暗算 grade from `text`; false after the refusal. */
static bool set_anzan_kyuu(const std::string &path, const std::string &text, int *kyuu)
{
    int v = 0;
    if (!read_int_value(text, &v) || v < 1 || v > ANZAN_KYUU_MAX) {
        std::printf("暗算の級は%sではなく1-10にしてください。\n\n", text.c_str());
        return false;
    }
    if (write_anzan_grade(path, v) != 0) return false;
    *kyuu = v;
    return true;
}

/* Asks for the 暗算 grade; returns its text, or ends the run. */
static std::string input_anzan_kyuu()
{
    bool eof;
    std::string answer =
        ask_until_taken("暗算の級を入力してください。(1-10): ", refuse_anzan_kyuu, true, &eof);
    if (!answer.empty()) return answer;
    end_refused(refuse_anzan_kyuu, eof, 1);
}

/* The learner's 暗算 grade, asked for and kept when there is none yet. */
static int learner_anzan_kyuu(const CommandContext &cx)
{
    if (cx.us->kyuu == 0) refuse_anzan_at_grade_0();
    const std::string path = anzan_grade_path(cx.line->tok[0]);
    int kyuu = 0;
    int rc = read_anzan_grade(path, &kyuu);
    if (rc == 2) end_run(1);
    if (rc == 0) return kyuu;
    std::printf("暗算の級がまだ決まっていません。\n");
    if (!set_anzan_kyuu(path, input_anzan_kyuu(), &kyuu)) end_with_closing(1);
    std::printf("暗算の級を%d級にしました。\n\n", kyuu);
    return kyuu;
}

static const char *refuse_anzan_category(const std::string &word)
{
    return starts_with_one_of(word, "mkw") ? nullptr : "(m/k/w)を入力してください。\n";
}

/* The 暗算 kind of a word am, ak, aw; 0 for any other word. */
static char anzan_word_letter(const std::string &word)
{
    return word.size() == 2 && word[0] == 'a' && std::strchr("mkw", word[1]) ? word[1] : 0;
}

/* a, am, ak, aw: practise a 暗算 kind; as: sit the 暗算 examination. Any
** other word beginning with a is no command. */
static void cmd_anzan(CommandContext &cx)
{
    const std::string &word = cx.line->tok[1];
    char letter = anzan_word_letter(word);
    if (!letter && word != "a" && word != "as") refuse_unknown_command(cx);
    const int kyuu = learner_anzan_kyuu(cx);
    cx.out->anzan_kyuu = kyuu;
    if (word == "as") {
        cx.out->exam = 1;
        return;
    }
    if (letter && cx.line->count >= 3) { /* as "m 3.5" sets a written target */
        std::printf("暗算の目標時間は\"kyuu_conf" PLAT_SEP "anzan" PLAT_SEP
                    "%d%c.txt\"の「目標時間の値」で決まっていて、コマンドでは変更できません。\n\n",
                    kyuu, letter);
        end_with_closing(1);
    }
    if (!letter && kyuu >= 7) letter = 'm'; /* みとり暗算 alone */
    if (!letter) {
        bool eof;
        std::string answer = ask_until_taken(
            "暗算の種類を入力してください。(みとり暗算(m)/かけ暗算(k)/わり暗算(w)): ",
            refuse_anzan_category, true, &eof);
        if (answer.empty()) end_refused(refuse_anzan_category, eof, 1);
        letter = answer[0];
    }
    cx.out->category = anzan_category(letter);
}

/* c a: change the 暗算 grade; the run then ends. */
[[noreturn]] static void change_anzan_kyuu(CommandContext &cx)
{
    if (cx.us->kyuu == 0) refuse_anzan_at_grade_0();
    const std::string path = anzan_grade_path(cx.line->tok[0]);
    int old = 0;
    const int rc = read_anzan_grade(path, &old);
    if (rc == 2) end_run(1);
    if (rc == 0) std::printf("現在の暗算の級は%d級です。\n\n", old);
    std::string text = cx.line->count == 3 ? input_anzan_kyuu() : cx.line->tok[3];
    int kyuu = 0;
    if (!set_anzan_kyuu(path, text, &kyuu)) end_with_closing(1);
    if (rc == 0)
        std::printf("暗算の級を\"%d級\"から\"%d級\"に変更しました。\n\n", old, kyuu);
    else
        std::printf("暗算の級を%d級にしました。\n\n", kyuu);
    end_with_closing(0);
}

static float target_of(const UserSettings &us, char letter)
{
    return letter == 'm' ? us.target_sec_m : letter == 'k' ? us.target_sec_k : us.target_sec_w;
}

/* m, k, w: practise a category, or with a time set its target. */
static void cmd_practise(CommandContext &cx)
{
    const char letter = cx.line->tok[1][0];
    if (cx.us->kyuu == 0) {
        std::printf("0級では'm','k','w'の引数は指定できません。\n\n");
        end_with_closing(1);
    }
    if (cx.line->count == 4) return; /* no defined purpose: the category stays unset */
    cx.out->category = letter;
    if (cx.line->count == 3) {
        double minutes = target_of(*cx.us, letter) * (1.0 / 60.0);
        int whole;
        double seconds;
        split_minutes(minutes, &whole, &seconds);
        std::printf("現在の目標時間は%.2f分(%d'%02.0f\")です。\n\n", minutes, whole, seconds);
        change_target_time(cx.us->kyuu, letter, cx.line->tok[2], *cx.settings, *cx.path,
                           cx.line->tok[0]);
    }
}

int read_disp_days(const std::string &text)
{
    int days = atoi_value(text);
    return days < 0 ? 0 : days > DISP_DAYS_MAX ? DISP_DAYS_MAX : days;
}

/* d: statistics only, with optional category and display days. */
static void cmd_display(CommandContext &cx)
{
    NameLine &nl = *cx.line;
    cx.out->disp_only = 1;
    if (cx.us->kyuu == 0) {
        if (nl.count >= 3 && starts_with_one_of(nl.tok[2], "mkwa")) {
            std::printf("0級では'd m','d k','d w','d a'の引数は指定できません。\n\n");
            end_with_closing(1);
        }
        if (nl.count == 3) cx.out->disp_days = read_disp_days(nl.tok[2]);
        return;
    }
    if (nl.count >= 3 && anzan_word_letter(nl.tok[2])) { /* d am, d ak, d aw */
        cx.out->anzan_kyuu = learner_anzan_kyuu(cx);
        cx.out->category = anzan_category(nl.tok[2][1]);
        if (nl.count == 4) cx.out->disp_days = read_disp_days(nl.tok[3]);
        return;
    }
    if (nl.count == 2) {
        nl.tok[2] = std::string(1, input_category(cx.us->kyuu));
        nl.count = 3;
    }
    if (atoi_value(nl.tok[2]) != 0) {
        std::printf("9-1級では表示日数を伸ばすときは日数の前に'm'か'k'か'w'かを指定してください。\n\n");
        end_with_closing(1);
    }
    if (!starts_with_one_of(nl.tok[2], "mkw")) return; /* no defined purpose: category unset */
    cx.out->category = nl.tok[2][0];
    if (nl.count == 4) cx.out->disp_days = read_disp_days(nl.tok[3]);
}

/* c: change the grade. */
static void cmd_change_grade(CommandContext &cx)
{
    const std::string &name = cx.line->tok[0];
    if (cx.us->kyuu == 0) {
        std::printf("0級(条件詳細設定時)の級変更はできません。\n");
        std::printf("いったん、\"%s r\"でユーザファイルを削除してください。\n\n", name.c_str());
        end_with_closing(1);
    }
    if (cx.line->count >= 3 && cx.line->tok[2] == "a") change_anzan_kyuu(cx);
    std::printf("現在の級は%d級です。\n\n", cx.us->kyuu);
    std::string new_kyuu = cx.line->count == 2 ? input_kyuu() : cx.line->tok[2];
    change_target_time(cx.us->kyuu, 'c', new_kyuu, *cx.settings, *cx.path, name);
}

/* e: open the settings file in the learner's editor; the run then ends. */
static void cmd_edit(CommandContext &cx)
{
    if (edit_settings_file(*cx.path) != 0) end_with_closing(1);
    end_run(0);
}

/* r: remove the learner's whole folder after a question. */
static void cmd_remove(CommandContext &cx)
{
    const std::string &name = cx.line->tok[0];
    char question[512];
    std::snprintf(question, sizeof question, "\"%s\"さん用のユーザファイルを削除しますか?(y/n): ",
                  name.c_str());
    std::string answer = ask_token(question);
    if (!answer.empty() && answer[0] == 'y') {
        cx.settings->close();
        const std::string folder = "dat" PLAT_SEP + name;
        int err = 0;
        if (plat_remove_tree(folder, &err) != 0) {
            report_start_failure("rmdir /s/q " + folder, err);
            pause_and_exit();
        }
        std::printf("\"%s\"さん用のユーザファイルを削除しました。\n\n", name.c_str());
        end_with_closing(0);
    }
    if (!answer.empty() && answer[0] == 'n')
        std::printf("ユーザファイル\"%s\"はそのままです。\n\n", cx.path->c_str());
    end_with_closing(0);
}

/* s: sit the grade's mock examination (試験). */
static void cmd_exam(CommandContext &cx)
{
    if (cx.us->kyuu == 0) {
        std::printf("0級には試験がありません。\n\n");
        end_with_closing(1);
    }
    cx.out->exam = 1;
}

/* f: a flash session (フラッシュ暗算), for every grade. */
static void cmd_flash(CommandContext &cx)
{
    cx.out->flash = 1;
}

/* x, x m, x am: a drill of the learner's own mistakes of one category of
** the grade (or of the 暗算 grade), asked for like a plain run's when not
** written. Not at grade 0, whose conditions are the learner's own. */
static void cmd_mistakes(CommandContext &cx)
{
    NameLine &nl = *cx.line;
    if (cx.us->kyuu == 0) {
        std::printf("0級では、まちがえた問題の練習(x)はできません。\n\n");
        end_with_closing(1);
    }
    cx.out->mistakes = 1;
    if (nl.count == 2) {
        cx.out->category = input_category(cx.us->kyuu);
        return;
    }
    const std::string &word = nl.tok[2];
    if (nl.count == 3 && anzan_word_letter(word)) {
        cx.out->anzan_kyuu = learner_anzan_kyuu(cx);
        cx.out->category = anzan_category(word[1]);
        return;
    }
    if (nl.count == 3 && word.size() == 1 && std::strchr("mkw", word[0])) {
        cx.out->category = word[0];
        return;
    }
    std::printf("\"x\"のあとには種類(m、k、w、暗算ではam、ak、aw)だけを書いてください。\n\n");
    end_with_closing(1);
}

/* p: print an examination sheet with its key, a new one of the learner's
** grade or that of a code again. */
static void cmd_paper(CommandContext &cx)
{
    cx.out->paper = 1;
    if (cx.line->count >= 3) cx.out->paper_what = cx.line->tok[2];
}

/* t: mark a printed examination sheet (採点), for every grade: its code, when
** written, is the one word after "t". */
static void cmd_mark(CommandContext &cx)
{
    if (cx.line->count > 3) {
        std::printf("「t」のあとには、試験用紙のコードを1つだけ書いてください。\n\n");
        end_with_closing(1);
    }
    cx.out->mark = 1;
}

/* h: the monthly report for the learner's parents (h 2612: of December 2026). */
static void cmd_report(CommandContext &cx)
{
    cx.settings->close();
    std::vector<std::string> args;
    for (int k = 2; k < cx.line->count; k++) args.push_back(cx.line->tok[k]);
    show_parents_report(cx.line->tok[0], *cx.us, args);
}

/* help: the help page, as "?" opens it; the run then ends. */
static void cmd_help(CommandContext &)
{
    if (open_help_page()) end_with_closing(0);
    end_run(0);
}

static const char *refuse_yes_no(const std::string &word)
{
    return starts_with_one_of(word, "yn") ? nullptr : "(y/n)を入力してください。\n";
}

/* The commands a learner of each kind can write after the name. */
static const struct {
    const char *row;
    bool graded; /* for grades 9 to 1, else for grade 0 */
} COMMAND_LIST[] = {
    {"  m, k, w   見取り算、掛算、割算を練習します\n", true},
    {"  m 3.5     見取り算の目標時間を3.5分(3'30\")にします(k、wも同じです)\n", true},
    {"  d m       練習をしないで見取り算の記録を表示します\n", true},
    {"  c         級を変更します\n", true},
    {"  e         設定ファイルを編集します\n", true},
    {"  r         ユーザファイルを削除します\n", true},
    {"  s         模擬試験を受けます\n", true},
    {"  am        みとり暗算を練習します(ak、awはかけ暗算、わり暗算です)\n", true},
    {"  d am      練習をしないでみとり暗算の記録を表示します\n", true},
    {"  c a       暗算の級を変更します\n", true},
    {"  as        暗算の模擬試験を受けます\n", true},
    {"  f         フラッシュ暗算を練習します(f 7はレベル7、f 2x5 3.0は2桁5口を3.0秒で)\n", true},
    {"  x m       まちがえた見取り算の問題を練習します(k、w、am、ak、awも同じです)\n", true},
    {"  p         試験用紙と解答を印刷用に作ります(p 5-1234-K7はその用紙をもう一度)\n", true},
    {"  t         印刷した試験用紙を採点します(t 5-1234-K7のように用紙のコードを付けて)\n", true},
    {"  h         保護者の方への今月の報告を作ります(h 2612は2026年12月の報告)\n", true},
    {"  help      コマンド一覧のページを開きます\n", true},
    {"  d         練習をしないで記録を表示します\n", false},
    {"  e         設定ファイルを編集します\n", false},
    {"  r         ユーザファイルを削除します\n", false},
    {"  120       「演算する数の最大値」を120にします\n", false},
    {"  f         フラッシュ暗算を練習します(f 7はレベル7、f 2x5 3.0は2桁5口を3.0秒で)\n", false},
    {"  p         用紙のコード(p 5-1234-K7)の試験用紙と解答を印刷用に作ります\n", false},
    {"  t         印刷した試験用紙を採点します(t 5-1234-K7のように用紙のコードを付けて)\n", false},
    {"  h         保護者の方への今月の報告を作ります(h 2612は2026年12月の報告)\n", false},
    {"  help      コマンド一覧のページを開きます\n", false},
};

/* A token that is a number, as the new maximum is written: digits, with a sign. */
static bool reads_as_number(const std::string &token)
{
    size_t k = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    return k < token.size() && token[k] >= '0' && token[k] <= '9';
}

/* A second word that is no command: most often the second half of a name
** written with a space. */
void refuse_unknown_word(const std::string &word, bool graded)
{
    std::printf("\"%s\"はコマンドではありません。\n", name_shown(word).c_str());
    std::printf(
        "お名前は\"山田太郎\"や\"山田_太郎\"のように、空白を入れずに1語で入力してください。\n");
    std::printf("お名前のあとには、空白で区切って次のコマンドを書けます。\n");
    for (const auto &c : COMMAND_LIST)
        if (c.graded == graded) std::printf("%s", c.row);
    std::printf("\n");
    end_with_closing(1);
}

[[noreturn]] static void refuse_unknown_command(const CommandContext &cx)
{
    refuse_unknown_word(cx.line->tok[1], cx.us->kyuu != 0);
}

/* Anything else: a new maximum value for a grade-0 drill. */
static void cmd_new_max(CommandContext &cx)
{
    if (!reads_as_number(cx.line->tok[1])) refuse_unknown_command(cx);
    if (cx.us->kyuu != 0) {
        std::printf("最大値の変更ができるのは0級(条件詳細設定時)だけです。\n\n");
        end_with_closing(1);
    }
    int v = atoi_value(cx.line->tok[1]);
    if (v < 5) {
        std::printf("「演算する数の最大値」は5以上に設定してください。\n\n");
        end_with_closing(1);
    }
    char question[256];
    std::snprintf(question, sizeof question, "「演算する数の最大値」を%dに変更しますか?(y/n): ", v);
    bool eof;
    std::string answer = ask_until_taken(question, refuse_yes_no, true, &eof);
    if (!answer.empty() && answer[0] == 'y') {
        cx.out->pending_max = v;
        return;
    }
    if (!answer.empty() && answer[0] == 'n') end_run(0);
    end_refused(refuse_yes_no, eof, 0);
}

static const struct {
    const char *letters; /* first characters of tok1 that select it; nullptr: any */
    void (*exec)(CommandContext &);
} COMMAND_TABLE[] = {
    {"mkw", cmd_practise}, {"d", cmd_display}, {"c", cmd_change_grade}, {"e", cmd_edit},
    {"r", cmd_remove},     {"s", cmd_exam},    {"a", cmd_anzan},        {nullptr, cmd_new_max},
};


/* Commands matched by the whole of tok1, before the first characters are
** looked at: a word that merely starts with the same letter is no such command. */
static const struct {
    const char *word;
    void (*exec)(CommandContext &);
} WORD_COMMAND_TABLE[] = {
    {"f", cmd_flash},
    {"x", cmd_mistakes},
    {"p", cmd_paper},
    {"t", cmd_mark},
    {"h", cmd_report},
    {"help", cmd_help},
};

bool names_a_command(const std::string &word)
{
    for (const auto &cmd : WORD_COMMAND_TABLE)
        if (word == cmd.word) return true;
    for (const auto &cmd : COMMAND_TABLE)
        if (cmd.letters && starts_with_one_of(word, cmd.letters)) return true;
    return reads_as_number(word);
}

void dispatch_commands(NameLine &line, const UserSettings &us, TextFile &settings,
                       const std::string &path, CommandResult *out)
{
    *out = CommandResult();
    CommandContext cx{&line, &us, &settings, &path, out};
    if (line.count <= 1) {
        if (us.kyuu != 0) out->category = input_category(us.kyuu);
        return;
    }
    for (const auto &cmd : WORD_COMMAND_TABLE) {
        if (line.tok[1] == cmd.word) {
            cmd.exec(cx);
            return;
        }
    }
    for (const auto &cmd : COMMAND_TABLE) {
        if (!cmd.letters || starts_with_one_of(line.tok[1], cmd.letters)) {
            cmd.exec(cx);
            return;
        }
    }
}
