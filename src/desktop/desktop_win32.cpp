/*
** Desktop integration on Windows: the console window's title, the shell
** link mipa.lnk with its hotkey, and gnuplot's wgnuplot.ini.
*/
#include "desktop/desktop.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "desktop/desktop_link.h"
#include "graphs/gp_run.h"
#include "graphs/plot_settings.h"
#include "platform/platform.h"
#include "platform/platform_win32.h"

const char *const LINK_NAME = "mipa.lnk";

const LinkWords LINK_WORDS = {
    "========== \"mipa\"のショートカットをデスクトップに作成しますか? ==========\n\n"
    "ショートカットのプロパティを変更することで、\n"
    "背景色、表示フォントサイズ、表示位置などを設定できます。\n"
    "これらの設定はショートカットから起動したときに使われます。\n\n",
    "デスクトップに\"mipa\"というショートカットを作成しました。\n",
    "作成されたデスクトップの\"mipa\"のショートカットは削除しないで下さい。\n\n",
    "その場合には、デスクトップの\"mipa\"をいったん削除して、\n"
    "もう一度\"mipa.exe\"を起動して、他のホットキーを設定して下さい。\n",
    "次回からの起動には、ショートカットもしくはホットキーをご使用ください。\n\n",
};

/* The console's title before the revision was appended; restored at the end. */
static std::string g_saved_title;
static bool g_title_set = false;

void set_title()
{
    std::string title;
    if (!win_console_title(&title)) return; /* no console */
    win_find_console_window();
    win_set_console_title(title + MIPA_REVISION_TEXT);
    g_saved_title = title;
    g_title_set = true;
}

void restore_title()
{
    if (g_title_set) win_set_console_title(g_saved_title);
}

int set_hotkey(const std::string &link_path, const std::string &program_path,
               const std::string &work_dir)
{
    WinShellLink link;
    if (win_link_create(&link) != 0) {
        print_link_not_saved(link_path);
        return -1;
    }
    char letter = 0;
    if (win_link_load(&link, link_path) == 0) {
        win_link_set_target(&link, program_path, work_dir);
        letter = ask_hotkey_letter();
        if (letter != 0) win_link_set_hotkey(&link, hotkey_value(letter));
    }
    /* Saved also when the load failed or no hotkey was chosen; the hotkey is
    ** confirmed only once it is in the saved link. */
    int rc = win_link_save(&link, link_path);
    win_link_release(&link);
    if (rc != 0) {
        print_link_not_saved(link_path);
        return -1;
    }
    if (letter != 0) print_hotkey_set(letter);
    return 0;
}

int prepare_plot_settings(const std::string &gp_file)
{
    const std::string path = plot_settings_file();
    if (path.empty()) return 0;
    {
        TextFile f(path, "r");
        if (f.is_open()) return 0;
    }
    if (!gp_file.empty()) {
        const std::string script = "..\\..\\templete\\dumb.dem";
        int err = 0;
        if (gp_run_program(gp_file, {script}, false, &err) == -1) {
            std::printf("\"%s %s\"で実行エラーが起きました。\n", gp_file.c_str(), script.c_str());
            end_with_closing(1);
        }
    }
    const std::string src = "..\\..\\gnuplot\\wgnuplot.ini";
    int err = 0;
    if (plat_copy_file(src, path, &err) != 0) {
        report_start_failure("copy " + src + " \"" + path + "\"", err);
        return 1;
    }
    return 0;
}
