/*
** Desktop integration common to every platform: the first-run link offer,
** the hotkey dialogue and the plotting settings question. The title, the
** link's contents and the settings preparation are in desktop_<os>.cpp.
*/
#include "desktop/desktop.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "desktop/desktop_link.h"
#include "graphs/plot_settings.h"
#include "platform/platform.h"

// Holds the dialogues about the desktop link, its hotkey and the plotting settings.
// offer_desktop_link first checks for reasons not to ask, then copies the template link to the
// desktop and passes it to set_hotkey, which calls back into ask_hotkey_letter and the printing
// functions here. Once the user has not declined, every path ends the run. The marker named here
// is looked up in the working directory; it is written empty, as only its existence counts.
static const char *const NO_SHORTCUT = "no_shortcut";

int hotkey_value(char letter)
{
    // The letter's code fills the low byte: 'A' is 0x41 and gives 0x0641. The cast keeps a
    // negative char from changing the high byte.
    return 0x0600 + static_cast<unsigned char>(letter);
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
        // Gives line[0] a character that is no letter, so an empty line here repeats the question,
        // whereas an empty first line chose S.
        if (line.empty()) line = " ";
    }
}

char ask_hotkey_letter()
{
    std::printf("\n\n========== ホットキーを設定しますか? ==========\n\n");
    std::printf("「みぱ」の起動がキーボードだけで行えるようになります。\n");
    std::printf("%s", LINK_WORDS.keep_link);
    std::string answer = ask_token("ホットキーを設定しますか?(y/n): ");
    // Only a lower-case first letter counts, since ask_token leaves the case alone: "yes" goes on,
    // while "Y" or an empty answer means no hotkey.
    if (answer.empty() || answer[0] != 'y') return 0;
    std::printf("\nホットキーに使用するキーを設定します。\n");
    std::printf("\"Alt\"キーと\"Ctrl\"キーと\"ここで設定するキー\"を同時に押すと「みぱ」が"
                "起動します。\n");
    std::printf("アルファベットキーを指定してください。(a-z): ");
    return read_hotkey_letter();
}

void print_hotkey_set(char letter)
{
    std::printf("\nホットキーを\"Alt+Ctrl+%c\"に設定しました。\n", letter);
    std::printf("(大文字にするために\"Shift\"キーを押す必要はありません。)\n");
    std::printf("押したキーが他のソフトウェアに先に渡り「みぱ」が起動しないことがあります。\n");
    std::printf("%s", LINK_WORDS.start_over);
}

void print_link_not_saved(const std::string &link_path)
{
    std::printf("\n\"%s\"を保存できませんでした。このショートカットでは「みぱ」は起動しません。\n"
                "デスクトップの\"mipa\"を削除して、もう一度\"mipa.exe\"を起動してください。\n",
                link_path.c_str());
}

void offer_desktop_link(const std::string &desktop_dir, const std::string &program_path)
{
    if (desktop_dir.empty() || plat_file_exists(NO_SHORTCUT)) return;
    const std::string link = desktop_dir + PLAT_SEP + LINK_NAME;
    if (plat_file_exists(link)) return;

    std::printf("%s", LINK_WORDS.offer);
    std::string answer = ask_token("作成しますか?(y/n): ");
    // Only an answer starting with "n" declines; an empty or any other answer creates the link.
    if (!answer.empty() && answer[0] == 'n') {
        int err = 0;
        plat_write_file_atomically(NO_SHORTCUT, "", &err);
        return;
    }
    const std::string src = std::string("templete") + PLAT_SEP + LINK_NAME;
    int err = 0;
    if (plat_copy_file(src, link, &err) != 0) {
        report_copy_failure("copy " + src + " \"" + desktop_dir + "\"", link, err);
        end_with_closing(1);
    }
    std::printf("%s", LINK_WORDS.created);
    std::printf("続けるにはEnterキーを押してください。");
    con_wait();

    const std::string cwd = plat_current_dir();
    if (cwd.empty()) {
        std::printf("_getcwd 関数でエラーが起こりました: %s\n", std::strerror(errno));
        end_with_closing(1);
    }
    // set_hotkey has already reported its failure. The copied link stays on the desktop, and while
    // it is there the next start returns before the offer, hence the advice in
    // print_link_not_saved to delete it.
    if (set_hotkey(link, program_path, cwd) != 0) end_with_closing(1);
    std::printf("\n========== プログラムを終了します。 ==========\n");
    std::printf("%s", LINK_WORDS.next_start);
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    // The closing text and the wait are done above, so the run ends here without end_with_closing.
    end_run(0);
}

void ask_plot_settings_reset()
{
    const std::string font = plot_settings_font();
    // snprintf cuts the question at 511 bytes, so a very long font name shortens the text instead
    // of overrunning the buffer.
    char question[512];
    if (!font.empty())
        std::snprintf(question, sizeof question,
                      "gnuplotのグラフの表示フォントを\"%s\"にして、\n"
                      "グラフの表示サイズを1024x768に設定しますか(y/n): ",
                      font.c_str());
    else
        std::snprintf(question, sizeof question,
                      "gnuplotのグラフの表示フォントを「みぱ」の設定に戻して、\n"
                      "グラフの表示サイズを1024x768に設定しますか(y/n): ");
    std::string answer = ask_token(question);
    if (!answer.empty() && answer[0] == 'y') {
        const std::string path = plot_settings_file();
        // Deleting is all that is needed: prepare_plot_settings copies the program's settings in
        // when it finds the file missing.
        if (!path.empty()) plat_remove_file(path);
        std::printf("次回のmipaの通常起動時に設定されます。\n\n");
    } else {
        std::printf("gnuplotの設定はそのままです。\n\n");
    }
    end_with_closing(0);
}
