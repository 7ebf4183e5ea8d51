/*
** Reading the settings file whole for a rewrite, and the rewrite that is
** refused when another run changed the file first.
*/
#include "settings/rewrite.h"

#include <cstdio>

#include "console/textfile.h"
#include "platform/platform.h"

static const char BOM[] = "\xEF\xBB\xBF";

int read_settings_text(TextFile &file, SettingsText *out)
{
    *out = SettingsText();
    if (file.rewind() != 0) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.fp())) > 0) out->read.append(buf, n);
    if (std::ferror(file.fp())) {
        *out = SettingsText();
        return -1;
    }
    size_t at = out->read.compare(0, 3, BOM) == 0 ? 3 : 0;
    while (at < out->read.size()) {
        size_t end = out->read.find('\n', at);
        end = end == std::string::npos ? out->read.size() : end + 1;
        out->lines.push_back(out->read.substr(at, end - at));
        at = end;
    }
    return 0;
}

void report_settings_changed(const std::string &path)
{
    std::printf("\"%s\"は、このプログラムが読み込んだ後にほかで変更されていたので、\n"
                "書き換えませんでした。変更をもう一度指定してください。\n\n",
                path.c_str());
}

int replace_settings_file(const std::string &path, const SettingsText &read,
                          const std::string &text, int *err)
{
    int rc = plat_replace_if_unchanged(path, read.read, text, err);
    if (rc == 1) report_settings_changed(path);
    return rc;
}
