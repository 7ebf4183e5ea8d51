/*
** The summary page and the opening of pages in the browser.
*/
#include "reports/page.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"

std::string page_name(const std::string &name, int kyuu, const std::string &yymm)
{
    return name + "_" + std::to_string(kyuu) + "_" + yymm + ".htm";
}

/* Appends the whole of `piece` to the open page; false when it cannot be opened. */
static bool append_piece(TextFile &page, const std::string &piece)
{
    TextFile in(piece, "rb");
    if (!in.is_open()) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.fp())) > 0) page.write(std::string(buf, n));
    return true;
}

int cat_htm(const std::string &name, int kyuu, const std::string &yymm)
{
    const std::string page_path = page_name(name, kyuu, yymm);
    TextFile page(page_path, "wb");
    if (!page.is_open()) {
        report_unopenable(page_path);
        return 1;
    }
    const std::string recdat = "recdat" PLAT_SEP;
    const std::string grade = "_" + std::to_string(kyuu);
    const std::string pieces[4] = {recdat + name + "_head.txt", recdat + name + grade + "_body.txt",
                                   recdat + name + grade + "_leg.txt", recdat + name + "_foot.txt"};
    for (const std::string &piece : pieces) {
        if (!append_piece(page, piece)) {
            page.close();
            report_unopenable(piece);
            return 1;
        }
    }
    if (!page.close()) {
        report_unopenable(page_path);
        return 1;
    }
    return 0;
}

static bool url_safe(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/' || ch == ':';
}

std::string file_url(const std::string &abs_path)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    if (abs_path.empty() || abs_path[0] != '/') url += '/'; /* a drive letter first */
    for (unsigned char ch : abs_path) {
        if (ch == PLAT_SEP[0]) {
            url += '/';
        } else if (url_safe(ch)) {
            url += static_cast<char>(ch);
        } else {
            url += '%';
            url += HEX[ch >> 4];
            url += HEX[ch & 15];
        }
    }
    return url;
}

int open_in_browser(const std::string &file, int *err)
{
    return plat_open_document(file_url(plat_current_dir() + PLAT_SEP + file), err) == -1 ? -1 : 0;
}
