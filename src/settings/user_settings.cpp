/*
** Reading and creating the learner's settings file.
*/
#include "settings/user_settings.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "settings/values.h"

/* Prints a reader's fault (which ends with the press-Enter text) and waits. */
static int settings_fault(const char *format, const std::string &path)
{
    std::printf(format, path.c_str());
    con_wait();
    return 1;
}

/* One target line: minutes in 0.1..60 becomes seconds. `label` is the setting's
** name as the messages show it. */
static int read_target(TextFile &file, const std::string &path, const char *label, float *sec)
{
    std::string line;
    if (!file.read_line(line)) {
        std::printf("\"%s\"から「%s」の行が読み込めません。\n終了するにはEnterキーを押してください。",
                    path.c_str(), label);
        con_wait();
        return 1;
    }
    float minutes;
    if (!read_float_value(line, &minutes)) {
        std::printf("\"%s\"から「%s」が読み込めません。\n終了するにはEnterキーを押してください。",
                    path.c_str(), label);
        con_wait();
        return 1;
    }
    if (minutes < 0.1f || minutes > 60.0f) {
        std::printf("\"%s\"で「%s」は%.1fではなく0.1-60.0[分]にしてください。\n"
                    "終了するにはEnterキーを押してください。",
                    path.c_str(), label, minutes);
        con_wait();
        return 1;
    }
    *sec = minutes * 60.0f;
    return 0;
}

int read_user_settings(TextFile &file, const std::string &path, UserSettings *out)
{
    *out = UserSettings();
    std::string line;
    if (!file.read_line(line))
        return settings_fault("\"%s\"から「級」の行が読み込めません。\n"
                              "終了するにはEnterキーを押してください。",
                              path);
    int kyuu;
    if (!read_int_value(line, &kyuu))
        return settings_fault("\"%s\"から「級」が読み込めません。\n"
                              "終了するにはEnterキーを押してください。",
                              path);
    if (kyuu < 0 || kyuu > 9) {
        std::printf("\"%s\"で「級」は%dではなく0-9にしてください。\n"
                    "終了するにはEnterキーを押してください。",
                    path.c_str(), kyuu);
        con_wait();
        return 1;
    }
    out->kyuu = kyuu;
    if (kyuu == 0) return 0;
    if (read_target(file, path, "見取り算目標時間", &out->target_sec_m)) return 1;
    if (read_target(file, path, "掛算目標時間", &out->target_sec_k)) return 1;
    if (kyuu == 9) return 0;
    return read_target(file, path, "割算目標時間", &out->target_sec_w);
}

/* A target line as read_target takes it, silently: minutes 0.1..60 as seconds. */
static bool peek_target(TextFile &file, float *sec)
{
    std::string line;
    float minutes;
    if (!file.read_line(line) || !read_float_value(line, &minutes)) return false;
    if (minutes < 0.1f || minutes > 60.0f) return false;
    *sec = minutes * 60.0f;
    return true;
}

int peek_user_settings(const std::string &path, UserSettings *out)
{
    *out = UserSettings();
    TextFile file(path, "r");
    std::string line;
    int kyuu;
    if (!file.is_open() || !file.read_line(line) || !read_int_value(line, &kyuu) || kyuu < 0 ||
        kyuu > 9)
        return 2;
    out->kyuu = kyuu;
    if (kyuu == 0) return 0;
    if (!peek_target(file, &out->target_sec_m) || !peek_target(file, &out->target_sec_k)) return 1;
    if (kyuu == 9) return 0;
    return peek_target(file, &out->target_sec_w) ? 0 : 1;
}

/* The four lines of a graded settings file as the dialogue writes them. */
static std::string graded_file_text(int kyuu)
{
    char first[128];
    std::snprintf(first, sizeof first, "%d\t\t\t\t# kyuu     「級」(9-1級, 0で個別設定)\n", kyuu);
    return std::string(first) + "10.0\t\t\t\t# 見取り算目標時間\n" +
           "10.0\t\t\t\t# 掛算目標時間[分]\n" +
           "10.0\t\t\t\t# 割算目標時間[分] (級変更時に必要なので9級でも削除しないで下さい)\n";
}

[[noreturn]] static void report_created(const std::string &name)
{
    std::printf("\n\"%s\" さん用のユーザファイルを作成しました。\n", name.c_str());
    std::printf("\nプログラムを終了します。\n");
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    end_run(1);
}

[[noreturn]] static void report_not_created(const std::string &path)
{
    std::printf("\"%s\"を作成できませんでした。\n\n", path.c_str());
    end_with_closing(1);
}

/* The learner's folder dat/<name> with its gxdat and recdat, made right
** before the settings file is written in it; *made tells whether it is new.
** (Named from the name, not cut from the path: in Shift_JIS a character's
** second byte may be the separator's.) */
static std::string settings_folder(const std::string &name, bool *made)
{
    const std::string folder = "dat" PLAT_SEP + name;
    *made = !plat_dir_exists(folder);
    plat_make_dir(folder);
    plat_make_dir(folder + PLAT_SEP "gxdat");
    plat_make_dir(folder + PLAT_SEP "recdat");
    return folder;
}

/* A new folder whose settings file could not be written goes again. */
static void drop_settings_folder(const std::string &folder, bool made)
{
    int err = 0;
    if (made) plat_remove_tree(folder, &err);
}

void create_user_settings(const std::string &name, const std::string &path)
{
    std::printf("\"%s\"さん用のユーザファイルがありませんので作成します。\n", name.c_str());
    std::string answer = ask_token("作成しますか(y/n): ");
    if (!answer.empty() && answer[0] == 'n') end_with_closing(1);

    answer = ask_token("級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): ");
    if (!answer.empty() && answer[0] == 'k') {
        std::printf("設定する級の値を入力してください。(3-9): ");
        std::string line;
        con_read_line(line);
        int kyuu;
        if (!read_int_value(plat_fold_full_width(line), &kyuu)) {
            /* Nothing sensible can be written for a grade that is no number. */
            std::printf("\n級の値は数字で入力してください。\n\n");
            end_with_closing(1);
        }
        if (kyuu < 1 || kyuu > 9) { /* a later run would refuse the file; grade 0 is (j) */
            std::printf("(1-9)を入力してください。\n終了するにはEnterキーを押してください。");
            con_wait();
            end_run(1);
        }
        bool made;
        const std::string folder = settings_folder(name, &made);
        int err = 0;
        if (plat_write_file_atomically(path, graded_file_text(kyuu), &err) != 0) {
            drop_settings_folder(folder, made);
            std::printf("\n"); /* after the grade typed at the question */
            report_not_created(path);
        }
        report_created(name);
    }
    if (!answer.empty() && answer[0] == 'j') {
        std::printf("設定の変更には\"%s\"を編集してください。\n", path.c_str());
        std::printf("\"%s e\"で編集できます。\n\n", name.c_str());
        const std::string src = "templete" PLAT_SEP "default.txt";
        bool made;
        const std::string folder = settings_folder(name, &made);
        int err = 0;
        if (plat_copy_file(src, path, &err) != 0) {
            drop_settings_folder(folder, made);
            report_copy_failure("copy " + src + " " + path, path, err);
            end_with_closing(1);
        }
        if (!plat_file_exists(path)) {
            drop_settings_folder(folder, made);
            report_not_created(path);
        }
        report_created(name);
    }
    std::printf("(k/j)のどちらかを入力してください。\n\n");
    end_with_closing(1);
}
