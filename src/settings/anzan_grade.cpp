/*
** The 暗算 grade file: one value line with its comment, read and written whole.
*/
#include "settings/anzan_grade.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "settings/conditions.h"
#include "settings/values.h"

// The path is relative, so it holds only while the working directory is the installation folder,
// before the run changes into the learner's own.
std::string anzan_grade_path(const std::string &name)
{
    return "dat" PLAT_SEP + name + PLAT_SEP + name + "_anzan.txt";
}

/* The value of the file's first line into *v; false when there is none. */
static bool grade_value(const std::string &path, int *v)
{
    TextFile f(path, "r");
    std::string line;
    // Evaluated left to right, so a file that did not open is never read, and an empty one counts
    // as having no value.
    return f.is_open() && f.read_line(line) && read_int_value(line, v);
}

int peek_anzan_grade(const std::string &path)
{
    int v = 0;
    if (!plat_file_exists(path) || !grade_value(path, &v)) return 0;
    // A value such as 0 or 11 gives 0, the same answer as a missing file.
    return v >= 1 && v <= ANZAN_KYUU_MAX ? v : 0;
}

int read_anzan_grade(const std::string &path, int *kyuu)
{
    // Tested first to tell a missing file (1, silent) from one that exists but cannot be opened,
    // which fails in grade_value and returns 2 with the message.
    if (!plat_file_exists(path)) return 1;
    int v = 0;
    if (!grade_value(path, &v)) {
        std::printf("\"%s\"から「暗算の級」が読み込めません。\n"
                    "終了するにはEnterキーを押してください。",
                    path.c_str());
        con_wait();
        return 2;
    }
    // *kyuu is set only after this check, so the caller's variable keeps its value on returns 1
    // and 2.
    if (v < 1 || v > ANZAN_KYUU_MAX) {
        std::printf("\"%s\"で「暗算の級」は%dではなく1-10にしてください。\n"
                    "終了するにはEnterキーを押してください。",
                    path.c_str(), v);
        con_wait();
        return 2;
    }
    *kyuu = v;
    return 0;
}

int write_anzan_grade(const std::string &path, int kyuu)
{
    char text[128];
    // The grade is not checked here: the caller must pass 1 to 10, or read_anzan_grade refuses the
    // file afterwards.
    std::snprintf(text, sizeof text, "%d\t\t\t\t# 暗算の級  (10-1級)\n", kyuu);
    int err = 0;
    if (plat_write_file_atomically(path, text, &err) != 0) {
        std::printf("\"%s\"を書き込めませんでした。\n\n", path.c_str());
        return 1;
    }
    return 0;
}
