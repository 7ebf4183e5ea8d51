/*
** Console input and output through the C library's standard streams, the
** same on every platform.
*/
#include <cstdio>

#include "platform/platform.h"

// Both reads flush pending output before taking characters from stdin, and clear its end-of-file
// state when returning -1 so later calls can read again.
void plat_flush_output()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

int plat_read_line(std::string &line, size_t limit)
{
    plat_flush_output();
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n') break;
        // Bytes past limit are consumed but dropped, so the next read starts on a fresh line.
        if (line.size() < limit) line.push_back(static_cast<char>(c));
    }
    // A bare newline also sets any, so an empty line returns 0.
    if (!any) {
        std::clearerr(stdin);
        return -1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

int plat_read_byte()
{
    plat_flush_output();
    int c = std::getchar();
    if (c == EOF) {
        std::clearerr(stdin);
        return -1;
    }
    return c;
}
