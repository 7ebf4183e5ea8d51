/*
** Reading the sixteen drill conditions, with one check and message per setting,
** and the grade-0 maximum-value rewrite woven into that reading.
*/
#include "settings/conditions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>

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
    if (int_setting(r, S_KOU, &c->kou_num)) return 1;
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
        c->conf_file = "kyuu_conf" PLAT_SEP + std::to_string(c->kyuu);
        if (c->category) c->conf_file += std::string(1, c->category) + ".txt";
        if (!conf.open(c->conf_file, "r")) {
            std::printf("\"%s\"がありません。\n", c->conf_file.c_str());
            std::printf("9-1級の見取り算/掛算/割算を指定してください。\n\n");
            end_with_closing(1);
        }
        r.file = &conf;
    }
    r.path = &c->conf_file;

    int rc = read_settings(r, c);
    if (rc == 0 && c->kyuu != 0) {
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
        std::snprintf(buf, sizeof buf, "_%d%c.txt", c.kyuu, c.category);
    } else {
        std::snprintf(buf, sizeof buf, "_%d_%d_%02d_%d_%d.txt", c.max_num1, c.max_num2,
                      c.enzan_bits, c.mondai_num, c.kou_num);
    }
    return name + buf;
}
