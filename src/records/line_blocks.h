/*
** The lines of a file read in blocks: the readers of files that grow without
** bound (the practice record, the examination history).
*/
#pragma once

#include <string>
#include <vector>

#include "console/textfile.h"

/* The lines of a file opened "rb", without their line ends ("\n"; a "\r"
** before it stays in the line). A UTF-8 byte-order mark before the first
** line is left out, as TextFile::read_line leaves it. A line longer than
** LINE_LIMIT comes without its text, however long it is, and the holes of a
** sparse file are stepped over, not read: a hole holds NULs and no line end,
** so the line around it is overlong. Memory stays the same whatever the
** file's size. */
class LineBlocks
{
  public:
    explicit LineBlocks(TextFile &f) : f_(f), buf_(1 << 16) {}
    /* The next line in [*b, *e), *too_long set for an overlong one; false at
    ** the end. The line stays valid until the next call; the byte at *e is
    ** its line end, or the terminating NUL of a line gathered from two
    ** blocks or left without a line end at the end of the file. */
    bool next(const char **b, const char **e, bool *too_long);

  private:
    bool next_line(const char **b, const char **e, bool *too_long);
    TextFile &f_;
    std::vector<char> buf_;
    size_t pos_ = 0, len_ = 0;
    bool first_ = true; /* no line returned yet */
    std::string carry_; /* a line that runs over the end of a block */
};
