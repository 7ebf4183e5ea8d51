/*
** Desktop integration: window title, desktop link with its hotkey, and the
** program's plotting settings.
*/
#include "desktop/desktop.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "desktop/plot_settings.h"
#include "platform/platform.h"
#include "run/console.h"
#include "run/textfile.h"

static const char *const LINK_NAME = "mipa.desktop";
static const char *const NO_SHORTCUT = "no_shortcut";

void set_title()
{
    if (!plat_stdout_is_terminal()) return;
    /* Save the current title on the terminal's stack (terminals that cannot
    ** report it still keep it), then show ours. */
    std::printf("\033[22;0t\033]0;%s%s\007", "mipa", MIPA_REVISION_TEXT);
    plat_flush_output();
}

void restore_title()
{
    if (!plat_stdout_is_terminal()) return;
    std::printf("\033[23;0t");
    plat_flush_output();
}

int hotkey_value(char letter)
{
    return 0x0600 + static_cast<unsigned char>(letter);
}

/* An Exec argument quoted as desktop entries require. */
static std::string exec_quote(const std::string &arg)
{
    std::string q = "\"";
    /* Quoting escapes " ` $ \ with a backslash; the string escape then
    ** doubles every backslash. */
    for (char ch : arg) {
        if (ch == '\\') {
            q += "\\\\\\\\";
            continue;
        }
        if (ch == '"' || ch == '`' || ch == '$') q += "\\\\";
        if (ch == '%') q += '%';
        q += ch;
    }
    return q + "\"";
}

/* A string value of a desktop entry, with its escapes. */
static std::string entry_string(const std::string &s)
{
    std::string out;
    for (char ch : s) {
        if (ch == '\\') out += "\\\\";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\t') out += "\\t";
        else if (ch == '\r') out += "\\r";
        else out += ch;
    }
    return out;
}

static bool starts_with(const std::string &s, const char *prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

/* The hotkey letter: one character per line, S when nothing can be read
** (also when input ends while asking again). */
static char read_hotkey_letter()
{
    std::string line;
    if (con_read_line(line) != 0 || line.empty()) return 'S';
    for (;;) {
        char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        if (ch >= 'A' && ch <= 'Z') return ch;
        std::printf("(A-Z)のキーを指定してください。(a-z): ");
        if (con_read_line(line) != 0) return 'S';
        if (line.empty()) line = " ";
    }
}

int set_hotkey(const std::string &link_path, const std::string &program_path,
               const std::string &work_dir)
{
    std::vector<std::string> lines;
    {
        TextFile in(link_path, "r");
        std::string line;
        while (in.is_open() && in.read_line(line)) lines.push_back(line);
    }
    bool loaded = !lines.empty();
    std::string hotkey_lines;
    if (loaded) {
        std::printf("\n\n========== ホットキーを設定しますか? ==========\n\n");
        std::printf("「みぱ」の起動がキーボードだけで行えるようになります。\n");
        std::printf("作成されたデスクトップの\"mipa\"のショートカットは削除しないで下さい。\n\n");
        std::string answer = ask_token("ホットキーを設定しますか?(y/n): ");
        if (!answer.empty() && answer[0] == 'y') {
            std::printf("\nホットキーに使用するキーを設定します。\n");
            std::printf("\"Alt\"キーと\"Ctrl\"キーと\"ここで設定するキー\"を同時に押すと「みぱ」が"
                        "起動します。\n");
            std::printf("アルファベットキーを指定してください。(a-z): ");
            char letter = read_hotkey_letter();
            char buf[96];
            std::snprintf(buf, sizeof buf, "X-KDE-Shortcuts=Ctrl+Alt+%c\nX-Mipa-Hotkey=0x%04X\n",
                          letter, hotkey_value(letter));
            hotkey_lines = buf;
            std::printf("\nホットキーを\"Alt+Ctrl+%c\"に設定しました。\n", letter);
            std::printf("(大文字にするために\"Shift\"キーを押す必要はありません。)\n");
            std::printf("押したキーが他のソフトウェアに先に渡り「みぱ」が起動しないことがあります。\n");
            std::printf("その場合には、デスクトップの\"mipa\"をいったん削除して、\n");
            std::printf("もう一度\"mipa.exe\"を起動して、他のホットキーを設定して下さい。\n");
            if (plat_getenv("XDG_CURRENT_DESKTOP").find("KDE") == std::string::npos)
                std::printf("(このデスクトップではリンクのホットキーが使えないことがあります。"
                            "その場合は、デスクトップの設定のキーボードショートカットに"
                            "Ctrl+Alt+%cで%sを登録してください。)\n",
                            letter, program_path.c_str());
        }
    }
    /* Saved also when the template could not be read or no hotkey was chosen. */
    std::string text;
    bool in_main = false;
    for (const std::string &l : lines) {
        if (starts_with(l, "[")) in_main = starts_with(l, "[Desktop Entry]");
        if (in_main && (starts_with(l, "Exec=") || starts_with(l, "Path=") ||
                        starts_with(l, "Terminal=") || starts_with(l, "X-KDE-Shortcuts=") ||
                        starts_with(l, "X-Mipa-Hotkey=")))
            continue;
        text += l;
        if (!l.empty() && l.back() != '\n') text += '\n';
        if (starts_with(l, "[Desktop Entry]")) {
            text += "Exec=" + exec_quote(program_path) + "\n";
            text += "Path=" + entry_string(work_dir) + "\n";
            text += "Terminal=true\n";
            text += hotkey_lines;
        }
    }
    if (!loaded) {
        text = "[Desktop Entry]\nType=Application\nName=mipa\nExec=" + exec_quote(program_path) +
               "\nPath=" + entry_string(work_dir) + "\nTerminal=true\n";
    }
    int err = 0;
    if (plat_write_file_atomically(link_path, text, &err) != 0) return -1;
    plat_make_executable(link_path);
    return 0;
}

void offer_desktop_link(const std::string &desktop_dir, const std::string &program_path)
{
    if (desktop_dir.empty() || plat_file_exists(NO_SHORTCUT)) return;
    const std::string link = desktop_dir + PLAT_SEP + LINK_NAME;
    if (plat_file_exists(link)) return;

    std::printf("========== \"mipa\"のショートカットをデスクトップに作成しますか? ==========\n\n");
    std::printf("ショートカットのプロパティを変更することで、\n");
    std::printf("背景色、表示フォントサイズ、表示位置などを設定できます。\n");
    std::printf("これらの設定はショートカットから起動したときに使われます。\n\n");
    std::string answer = ask_token("作成しますか?(y/n): ");
    if (!answer.empty() && answer[0] == 'n') {
        int err = 0;
        plat_write_file_atomically(NO_SHORTCUT, "", &err);
        return;
    }
    const std::string src = std::string("templete") + PLAT_SEP + LINK_NAME;
    int err = 0;
    if (plat_copy_file(src, link, &err) != 0) {
        report_start_failure("copy " + src + " \"" + desktop_dir + "\"", err);
        end_with_closing(1);
    }
    std::printf("デスクトップに\"mipa\"というショートカットを作成しました。\n");
    std::printf("続けるにはEnterキーを押してください。");
    con_wait();

    const std::string cwd = plat_current_dir();
    if (cwd.empty()) {
        std::printf("_getcwd 関数でエラーが起こりました: %s\n", std::strerror(errno));
        end_with_closing(1);
    }
    set_hotkey(link, program_path, cwd);
    std::printf("\n========== プログラムを終了します。 ==========\n");
    std::printf("次回からの起動には、ショートカットもしくはホットキーをご使用ください。\n\n");
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    end_run(0);
}

void ask_plot_settings_reset()
{
    std::string answer = ask_token("gnuplotのグラフの表示フォントを\"MS ゴシック\"にして、\n"
                                   "グラフの表示サイズを1024x768に設定しますか(y/n): ");
    if (!answer.empty() && answer[0] == 'y') {
        const std::string path = plot_settings_path();
        if (!path.empty()) plat_remove_file(path);
        std::printf("次回のmipaの通常起動時に設定されます。\n\n");
    } else {
        std::printf("gnuplotの設定はそのままです。\n\n");
    }
    end_with_closing(0);
}

int prepare_plot_settings()
{
    const std::string path = plot_settings_path();
    if (path.empty() || plat_file_exists(path)) return 0;
    const std::string src = ".." PLAT_SEP ".." PLAT_SEP "gnuplot" PLAT_SEP "gnuplotrc";
    int err = 0;
    if (plat_copy_file(src, path, &err) != 0) {
        report_start_failure("copy " + src + " \"" + path + "\"", err);
        return 1;
    }
    return 0;
}
