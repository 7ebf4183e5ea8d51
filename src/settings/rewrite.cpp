/*
** Reading the settings file whole for a rewrite, and the rewrite that is
** refused when another run changed the file first.
*/
#include "settings/rewrite.h"

#include <cerrno>
#include <cstdio>

#include "console/console.h"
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

/* Where a rewrite of the settings file at `path` goes: the file itself, or
** the file its link leads to when that lies inside "dat"; "" after the
** message that the link leads out of it. */
static std::string rewrite_target(const std::string &path)
{
    if (!plat_is_link(path)) return path;
    const std::string target = plat_real_path(path);
    const std::string dat = plat_real_path("dat");
    if (target.empty() || dat.empty()) return path; /* gone: the rewrite finds it changed */
    if (target.compare(0, dat.size() + 1, dat + PLAT_SEP) == 0) return target;
    std::printf("\"%s\"は\"dat\"フォルダの外のファイルへのリンクなので、書き換えませんでした。\n\n",
                path.c_str());
    return std::string();
}

int replace_settings_file(const std::string &path, const SettingsText &read,
                          const std::string &text, const char *tmp_name)
{
    const std::string target = rewrite_target(path);
    if (target.empty()) return 1;
    int err = EIO;
    int rc = plat_replace_if_unchanged(target, read.read, text, &err);
    if (rc == 1) report_settings_changed(path);
    if (rc >= 0) return rc;
    report_copy_failure(std::string("copy ") + tmp_name + " " + path, path, err);
    return -1;
}
