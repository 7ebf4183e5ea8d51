/*
** Reading the sixteen drill conditions, with one check and message per setting,
** and the grade-0 maximum-value rewrite woven into that reading.
*/
#include "settings/conditions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "settings/rewrite.h"
#include "settings/values.h"

const char *const SETTING_LABELS[SETTING_COUNT] = {
    "演算する数の最大値1",
    "演算する数の最大値2",
    "演算の種類",
    "問題数",
    "問題中の項数",
    "表示フォーマット",
    "gpを使うか",
    "gpファイル名",
    "解答所要時間が1問あたりか全問か",
    "フィッティング直線の表示",
    "histogramの表示",
    "柱の数",
    "時系列分割表示とするか",
    "何練習ごと",
    "グラフ表示待ち時間",
    "目標時間の値",
};

bool is_anzan(char category)
{
    return category == 'M' || category == 'K' || category == 'W';
}

char anzan_category(char letter)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

char category_letter(char category)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(category)));
}

std::string category_tag(char category)
{
    if (!category) return std::string();
    return is_anzan(category) ? std::string("a") + category_letter(category)
                              : std::string(1, category);
}

const char *category_word(char category)
{
    switch (category) {
    case 'k':
        return "掛算";
    case 'w':
        return "割算";
    case 'M':
        return "みとり暗算";
    case 'K':
        return "かけ暗算";
    case 'W':
        return "わり暗算";
    default:
        return "見取り算";
    }
}

bool anzan_has_category(int kyuu, char letter)
{
    return letter == 'm' || (kyuu <= 6 && (letter == 'k' || letter == 'w'));
}

DrillConditions problem_conditions(const DrillConditions &c)
{
    DrillConditions p = c;
    if (is_anzan(c.category)) p.kyuu = KYUU_ANZAN_PROBLEMS;
    return p;
}

int kou_of_problem(const DrillConditions &c, int i)
{
    if (c.kou_parts.empty()) return c.kou_num;
    for (const KouPart &part : c.kou_parts) {
        if (i < part.count) return part.kou;
        i -= part.count;
    }
    return c.kou_parts.back().kou;
}

enum Setting {
    S_MAX1,
    S_MAX2,
    S_ENZAN,
    S_MONDAI,
    S_KOU,
    S_FORMAT,
    S_USE_GP,
    S_GP_FILE,
    S_ZENMON,
    S_FIT,
    S_HIST,
    S_HASHIRA,
    S_BUNKATSU,
    S_KAISUU,
    S_WAIT,
    S_TARGET,
};

/* One pass over the configuration lines. While a new maximum is pending,
** `rewriting` is set: once every line has been read and checked, the new
** file is made from the file's whole lines and written in one step (a fault
** leaves no file behind, and two runs never share one temporary file). */
struct ConfReader {
    TextFile *file;
    const std::string *path;
    bool rewriting = false;
    int pending_max;
};

static int fault_missing_line(const ConfReader &r, int setting)
{
    std::printf("\"%s\"から「%s」の行が読み込めません。\n終了するにはEnterキーを押してください。",
                r.path->c_str(), SETTING_LABELS[setting]);
    con_wait();
    return 1;
}

static int fault_no_value(const ConfReader &r, int setting)
{
    std::printf("\"%s\"から「%s」が読み込めません。\n終了するにはEnterキーを押してください。",
                r.path->c_str(), SETTING_LABELS[setting]);
    con_wait();
    return 1;
}

/* The range of a numeric setting and what the message of a value outside
** it says after the setting's label: a format of the value, %d, or %f for
** the two settings read as floats (柱の数, 目標時間の値). */
struct SettingRange {
    int setting;
    double min, max;
    const char *refusal;
};

static const char *const AT_LEAST_5 = "%dではなく5以上としてください。";
static const char *const AT_LEAST_10 = "%dではなく10以上にしてください。";
static const char *const SWITCH = "%dではなく1,0のいずれかにしてください。";

static_assert(KOU_MAX == 20, "the message names the most terms");
static const SettingRange SETTING_RANGES[] = {
    {S_MAX1, 5, INT_MAX, AT_LEAST_5},
    {S_MAX2, 5, INT_MAX, AT_LEAST_5},
    {S_MONDAI, 10, INT_MAX, AT_LEAST_10},
    {S_KOU, INT_MIN, KOU_MAX, "%dではなく20以下にしてください。"},
    {S_FORMAT, 0, 2, "%dではなく0,1,2のいずれかにしてください。"},
    {S_USE_GP, 0, 1, SWITCH},
    {S_ZENMON, 0, 1, SWITCH},
    {S_FIT, 0, 1, SWITCH},
    {S_HIST, 0, 1, SWITCH},
    {S_HASHIRA, 3, HUGE_VAL, "%fではなく3以上の値にしてください。\n(記録は小数第2位までなので)"},
    {S_BUNKATSU, 0, 1, SWITCH},
    {S_KAISUU, 10, INT_MAX, AT_LEAST_10},
    {S_TARGET, 0, HUGE_VAL, "%fではなく0.0または正数にしてください。"},
};

/* Returns 0 when the setting has no range or its value keeps it (a NaN
** keeps every range), or 1 after the range fault. */
template <typename T> static int check_range(const ConfReader &r, int setting, T value)
{
    for (const SettingRange &range : SETTING_RANGES) {
        if (range.setting != setting || !(value < range.min || value > range.max)) continue;
        std::printf("\"%s\"で「%s」は", r.path->c_str(), SETTING_LABELS[setting]);
        std::printf(range.refusal, value);
        std::printf("\n終了するにはEnterキーを押してください。");
        con_wait();
        return 1;
    }
    return 0;
}

/* Reads the setting's line. Returns 0 or 1 after the missing-line fault. */
static int next_line(ConfReader &r, int setting, std::string &line)
{
    if (!r.file->read_line(line)) return fault_missing_line(r, setting);
    return 0;
}

static int int_setting(ConfReader &r, int setting, int *out)
{
    std::string line;
    if (next_line(r, setting, line)) return 1;
    if (!read_int_value(line, out)) return fault_no_value(r, setting);
    return check_range(r, setting, *out);
}

static int float_setting(ConfReader &r, int setting, float *out)
{
    std::string line;
    if (next_line(r, setting, line)) return 1;
    if (!read_float_value(line, out)) return fault_no_value(r, setting);
    return check_range(r, setting, static_cast<double>(*out));
}

static int word_setting(ConfReader &r, int setting, std::string *out)
{
    std::string line;
    if (next_line(r, setting, line)) return 1;
    *out = first_word(line);
    if (out->empty()) return fault_no_value(r, setting);
    return 0;
}

/* The gnuplot command: one word, or a path in double quotes, which may hold
** blanks ("C:\Program Files\gnuplot\bin\gnuplot.exe"). */
static int command_setting(ConfReader &r, int setting, std::string *out)
{
    std::string line;
    if (next_line(r, setting, line)) return 1;
    const size_t open = line.find_first_not_of(" \t\r\n\v\f");
    if (open == std::string::npos || line[open] != '"') {
        *out = first_word(line);
    } else {
        const size_t close = line.find('"', open + 1);
        out->clear();
        if (close != std::string::npos) *out = line.substr(open + 1, close - open - 1);
    }
    if (out->empty()) return fault_no_value(r, setting);
    return 0;
}

/* The term count of a 暗算 file: one number, or term counts with their
** problem counts in the sheet's order, as 3x15,4x15,5x20. The counts are
** checked against the problem count by the caller. */
static int kou_setting(ConfReader &r, DrillConditions *c)
{
    std::string line;
    if (next_line(r, S_KOU, line)) return 1;
    const std::string word = first_word(line);
    c->kou_parts.clear();
    if (word.find('x') == std::string::npos) {
        if (!read_int_value(line, &c->kou_num)) return fault_no_value(r, S_KOU);
        return check_range(r, S_KOU, c->kou_num);
    }
    c->kou_num = 0;
    size_t at = 0;
    while (at <= word.size()) {
        size_t comma = word.find(',', at);
        if (comma == std::string::npos) comma = word.size();
        const std::string item = word.substr(at, comma - at);
        const size_t x = item.find('x');
        KouPart part;
        char *end = nullptr;
        bool ok = x != std::string::npos && x > 0 && x + 1 < item.size();
        if (ok) {
            const long kou = std::strtol(item.c_str(), &end, 10);
            ok = end == item.c_str() + x && kou >= 1 && kou <= KOU_MAX;
            part.kou = ok ? static_cast<int>(kou) : 0;
        }
        if (ok) {
            part.count = static_cast<int>(std::strtol(item.c_str() + x + 1, &end, 10));
            ok = *end == '\0' && item.size() - x <= 5;
        }
        if (!ok || part.kou < 1 || part.kou > KOU_MAX || part.count < 1) {
            std::printf("\"%s\"で「問題中の項数」は'%s'ではなく、項数、'x'、問題数を続けたものを"
                        "コンマで区切って並べてください(例: 3x15,4x15,5x20)。\n"
                        "終了するにはEnterキーを押してください。",
                        r.path->c_str(), word.c_str());
            con_wait();
            return 1;
        }
        c->kou_parts.push_back(part);
        if (part.kou > c->kou_num) c->kou_num = part.kou;
        at = comma + 1;
    }
    return 0;
}

static int enzan_bits_of(const std::string &word)
{
    int bits = 0;
    if (word.find('+') != std::string::npos) bits |= OP_ADD;
    if (word.find('-') != std::string::npos) bits |= OP_SUB;
    if (word.find('*') != std::string::npos) bits |= OP_MUL;
    if (word.find('/') != std::string::npos) bits |= OP_DIV;
    return bits;
}

/* The sixteen settings in file order, each checked as it is read. */
static int read_settings(ConfReader &r, DrillConditions *c)
{
    if (int_setting(r, S_MAX1, &c->max_num1)) return 1;
    if (int_setting(r, S_MAX2, &c->max_num2)) return 1;
    if (word_setting(r, S_ENZAN, &c->enzan_str)) return 1;
    c->enzan_bits = enzan_bits_of(c->enzan_str);
    if (c->enzan_bits == 0) {
        std::printf(
            "\"%s\"で「演算の種類」は'%s'ではなく\n'+','-','*','/'の組み合わせにしてください。"
            "\n\n終了するにはEnterキーを押してください。",
            r.path->c_str(), c->enzan_str.c_str());
        con_wait();
        return 1;
    }
    if (int_setting(r, S_MONDAI, &c->mondai_num)) return 1;
    if (is_anzan(c->category) ? kou_setting(r, c) : int_setting(r, S_KOU, &c->kou_num)) return 1;
    if (!c->kou_parts.empty()) {
        int sum = 0;
        for (const KouPart &part : c->kou_parts) sum += part.count;
        if (sum != c->mondai_num) {
            std::printf(
                "\"%s\"で「問題中の項数」の問題数の合計%d問が「問題数」の%d問と合いません。\n"
                "終了するにはEnterキーを押してください。",
                r.path->c_str(), sum, c->mondai_num);
            con_wait();
            return 1;
        }
    }
    if (int_setting(r, S_FORMAT, &c->hyouji_format)) return 1;
    if (int_setting(r, S_USE_GP, &c->use_gp)) return 1;
    if (command_setting(r, S_GP_FILE, &c->gp_file)) return 1;
    if (int_setting(r, S_ZENMON, &c->zenmon_time)) return 1;
    if (int_setting(r, S_FIT, &c->fit_disp)) return 1;
    if (int_setting(r, S_HIST, &c->hist_disp)) return 1;
    if (float_setting(r, S_HASHIRA, &c->hashira_num)) return 1;
    if (int_setting(r, S_BUNKATSU, &c->bunkatsu_disp)) return 1;
    if (int_setting(r, S_KAISUU, &c->bunkatsu_kaisuu)) return 1;
    if (int_setting(r, S_WAIT, &c->graph_wait)) return 1;
    if (c->graph_wait > 60) { /* a warning only */
        std::printf("\"%s\"で「グラフ表示待ち時間」は%d秒ですよ。\n続けるにはEnterキーを押してください。",
                    r.path->c_str(), c->graph_wait);
        con_wait();
    }
    return float_setting(r, S_TARGET, &c->target_time);
}

/* The settings file with the pending maximum: its grade line written anew,
** both maximum lines with the new value before their rest, the other
** setting lines kept whole; lines after the last setting are left out. */
static std::string max_rewrite_text(const ConfReader &r, const SettingsText &read)
{
    std::string text = "0\t\t\t\t# kyuu     「級」(0で表示なし,9-1級)\n";
    for (int s = 0; s < SETTING_COUNT; s++) {
        const std::string &line = read.lines[1 + s];
        if (s == S_MAX1 || s == S_MAX2) {
            std::string rest;
            get_int_rest(line, &rest);
            text += join_int_rest(std::to_string(r.pending_max), rest);
        } else {
            text += line;
        }
    }
    return text;
}

/* Puts the new content in place of the settings file and ends the run. */
[[noreturn]] static void finish_max_rewrite(ConfReader &r)
{
    SettingsText read;
    int rc = read_settings_text(*r.file, &read);
    r.file->close();
    if (rc != 0) {
        report_copy_failure("copy dum " + *r.path, *r.path, EIO);
        con_wait();
        end_run(1);
    }
    if (read.lines.size() < 1 + SETTING_COUNT) {
        /* the lines just checked are gone: the file was changed in place */
        report_settings_changed(*r.path);
        rc = 1;
    } else {
        rc = replace_settings_file(*r.path, read, max_rewrite_text(r, read), "dum");
    }
    if (rc == 1) end_with_closing(1);
    if (rc != 0) {
        con_wait();
        end_run(1);
    }
    std::printf("「演算する数の最大値」を%dに変更しました。\n終了するにはEnterキーを押してください。",
                r.pending_max);
    con_wait();
    end_run(0);
}

int read_conditions(DrillConditions *c, TextFile &user_file, const std::string &user_path,
                    int pending_max)
{
    TextFile conf;
    ConfReader r;
    r.pending_max = pending_max;
    if (c->kyuu == 0) {
        c->conf_file = user_path;
        r.file = &user_file;
        r.rewriting = pending_max > 0;
    } else {
        user_file.close();
        if (c->kyuu == 9 && c->category == 'w') {
            std::printf("9級には割算の問題はありません。\n\n");
            end_with_closing(1);
        }
        if (is_anzan(c->category) && !anzan_has_category(c->kyuu, category_letter(c->category))) {
            std::printf("暗算%d級には%sの問題はありません。\n\n", c->kyuu,
                        category_word(c->category));
            end_with_closing(1);
        }
        c->conf_file = "kyuu_conf" PLAT_SEP;
        if (is_anzan(c->category)) c->conf_file += "anzan" PLAT_SEP;
        c->conf_file += std::to_string(c->kyuu);
        if (c->category) c->conf_file += std::string(1, category_letter(c->category)) + ".txt";
        if (!conf.open(c->conf_file, "r")) {
            std::printf("\"%s\"がありません。\n", c->conf_file.c_str());
            std::printf("9-1級の見取り算/掛算/割算を指定してください。\n\n");
            end_with_closing(1);
        }
        r.file = &conf;
    }
    r.path = &c->conf_file;

    int rc = read_settings(r, c);
    if (rc == 0 && c->kyuu != 0 && !is_anzan(c->category)) {
        float own = c->category == 'm'   ? c->target_sec_m
                    : c->category == 'k' ? c->target_sec_k
                                         : c->target_sec_w;
        if (own != 0.0f) c->target_time = own;
    }
    if (rc == 0 && r.rewriting) finish_max_rewrite(r);
    r.file->close();
    return rc;
}

std::string form_rec_file(const DrillConditions &c, const std::string &name)
{
    char buf[128];
    if (c.kyuu != 0) {
        std::snprintf(buf, sizeof buf, "_%d%s.txt", c.kyuu, category_tag(c.category).c_str());
    } else {
        std::snprintf(buf, sizeof buf, "_%d_%d_%02d_%d_%d.txt", c.max_num1, c.max_num2,
                      c.enzan_bits, c.mondai_num, c.kou_num);
    }
    return name + buf;
}
