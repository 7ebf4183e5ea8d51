/*
** Opening the settings file on Linux: the learner's terminal editor, the
** desktop's opener, or at least the file's path.
*/
#include "desktop/editor.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "platform/platform.h"

/* The words of `text` between blanks and tabs: an editor with its options
** ("code -w"), taken as they stand, without any command interpreter. */
static std::vector<std::string> split_blanks(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        const size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        at = end;
    }
    return words;
}

static std::string joined(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

/* Runs the editor `argv` on `file`: 0 when it ended well, 1 when it ended
** otherwise, -1 when it could not be started. Each is said, except an
** editor that is not there and was named by no variable (`var` nullptr). */
static int run_on_file(std::vector<std::string> argv, const std::string &file, const char *var)
{
    argv.push_back(file);
    int err = 0;
    const int rc = plat_run_in_foreground(argv, &err);
    if (rc == -1) {
        if (err != ENOENT)
            report_start_failure(joined(argv), err);
        else if (var)
            std::printf("環境変数%sのエディタ\"%s\"が見つかりません。\n", var, argv[0].c_str());
        return -1;
    }
    if (rc != 0) {
        std::printf("エディタ\"%s\"が終了状態%dで終わりました。\n", argv[0].c_str(), rc);
        return 1;
    }
    return 0;
}

/* Runs the editor that the environment variable `var` names on `file`.
** Returns 0 when it ended well, 1 when it ended otherwise, -1 when there is
** none or it could not be started (reported). */
static int run_editor(const char *var, const std::string &file)
{
    std::vector<std::string> argv = split_blanks(plat_getenv(var));
    if (argv.empty()) return -1;
    return run_on_file(argv, file, var);
}

/* The system's own choice of editor, in the order Debian's alternatives
** name it, looked up on PATH; one that is not there is passed over. */
static const char *const SYSTEM_EDITORS[] = {"sensible-editor", "editor", "vi"};

int edit_settings_file(const std::string &path)
{
    const std::string file = plat_current_dir() + PLAT_SEP + path;
    if (plat_stdin_is_terminal() && plat_stdout_is_terminal()) {
        for (const char *var : {"VISUAL", "EDITOR"}) {
            const int rc = run_editor(var, file);
            if (rc >= 0) return rc;
        }
        for (const char *editor : SYSTEM_EDITORS) {
            const int rc = run_on_file({editor}, file, nullptr);
            if (rc >= 0) return rc;
        }
    }
    if (plat_display_available()) {
        int err = 0;
        const int rc = plat_open_document(file, &err);
        if (rc == 0) {
            std::printf("設定ファイル: %s\n", file.c_str());
            return 0;
        }
        if (rc == -1)
            report_start_failure("start " + path, err);
        else
            std::printf("\"%s\"を開くプログラムを起動できませんでした。\n", file.c_str());
    }
    std::printf("設定ファイルは\"%s\"です。\n", file.c_str());
    std::printf("エディタが見つかりませんでした。\n");
    std::printf("このファイルを直接エディタで編集するか、\n");
    std::printf("環境変数VISUALかEDITORにエディタを設定して、端末から実行してください。\n\n");
    return 1;
}
