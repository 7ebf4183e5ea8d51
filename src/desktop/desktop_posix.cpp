/*
** Desktop integration on Linux: the terminal's title by escape sequences,
** the freedesktop entry as the desktop link, and the gnuplotrc copy.
*/
#include "desktop/desktop.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "desktop/desktop_link.h"
#include "graphs/plot_settings.h"
#include "platform/platform.h"

const char *const LINK_NAME = "mipa.desktop";

const LinkWords LINK_WORDS = {
    "========== \"mipa\"のデスクトップエントリをデスクトップに作成しますか? ==========\n\n"
    "デスクトップエントリ\"mipa.desktop\"から起動すると、\n"
    "「みぱ」が端末の中で始まります。\n"
    "背景色、表示フォントサイズなどは端末の設定で変更できます。\n\n",
    "デスクトップに\"mipa.desktop\"というデスクトップエントリを作成しました。\n",
    "作成されたデスクトップの\"mipa.desktop\"は削除しないで下さい。\n\n",
    "その場合には、デスクトップの\"mipa.desktop\"をいったん削除して、\n"
    "もう一度\"mipa\"を起動して、他のホットキーを設定して下さい。\n",
    "次回からの起動には、デスクトップエントリもしくはホットキーをご使用ください。\n\n",
};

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

/* The string escape of a line end or tab, which must never stand raw in a
** value (a raw newline would end the line and start another), or nullptr. */
static const char *entry_escape(char ch)
{
    return ch == '\n' ? "\\n" : ch == '\r' ? "\\r" : ch == '\t' ? "\\t" : nullptr;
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
        if (entry_escape(ch)) { /* a quoted argument may hold them, escaped */
            q += entry_escape(ch);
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
        if (ch == '\\')
            out += "\\\\";
        else if (entry_escape(ch))
            out += entry_escape(ch);
        else
            out += ch;
    }
    return out;
}

static bool starts_with(const std::string &s, const char *prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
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
    char letter = 0;
    if (loaded) {
        letter = ask_hotkey_letter();
        if (letter != 0) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "X-KDE-Shortcuts=Ctrl+Alt+%c\nX-Mipa-Hotkey=0x%04X\n",
                          letter, hotkey_value(letter));
            hotkey_lines = buf;
        }
    }
    /* Saved also when the template could not be read or no hotkey was chosen. */
    std::string text;
    bool in_main = false;
    for (const std::string &l : lines) {
        if (starts_with(l, "[")) in_main = starts_with(l, "[Desktop Entry]");
        if (in_main &&
            (starts_with(l, "Exec=") || starts_with(l, "Path=") || starts_with(l, "Terminal=") ||
             starts_with(l, "X-KDE-Shortcuts=") || starts_with(l, "X-Mipa-Hotkey=")))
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
    if (plat_write_file_atomically(link_path, text, &err) != 0) {
        print_link_not_saved(link_path);
        return -1;
    }
    plat_make_executable(link_path);
    if (!hotkey_lines.empty()) { /* confirmed once it is in the saved entry */
        print_hotkey_set(letter);
        if (plat_getenv("XDG_CURRENT_DESKTOP").find("KDE") == std::string::npos)
            std::printf("(このデスクトップではリンクのホットキーが使えないことがあります。"
                        "その場合は、デスクトップの設定のキーボードショートカットに"
                        "Ctrl+Alt+%cで%sを登録してください。)\n",
                        letter, program_path.c_str());
    }
    return 0;
}

int prepare_plot_settings(const std::string &)
{
    const std::string path = plot_settings_file();
    if (path.empty() || plat_file_exists(path)) return 0;
    const std::string src = ".." PLAT_SEP ".." PLAT_SEP "gnuplot" PLAT_SEP "gnuplotrc";
    int err = 0;
    if (plat_copy_file(src, path, &err) != 0) {
        report_copy_failure("copy " + src + " \"" + path + "\"", path, err);
        return 1;
    }
    return 0;
}
