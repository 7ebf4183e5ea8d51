/*
** Lines of a file in blocks of 64 KiB, holes of sparse files stepped over.
*/
#include "records/line_blocks.h"

#include <cstring>

#include "console/console.h"
#include "platform/platform.h"

// The limit is checked in next_line before the mark is cut off, so the three mark bytes count
// towards the first line's length.
bool LineBlocks::next(const char **b, const char **e, bool *too_long)
{
    if (!next_line(b, e, too_long)) return false;
    if (first_ && *e - *b >= 3 && std::memcmp(*b, "\xEF\xBB\xBF", 3) == 0) *b += 3;
    first_ = false;
    return true;
}

bool LineBlocks::next_line(const char **b, const char **e, bool *too_long)
{
    // This ends the life of the line handed out before, which may point into carry_.
    carry_.clear();
    bool any = false, overlong = false;
    for (;;) {
        if (pos_ == len_) {
            /* a hole holds NULs and no line end: its line is overlong */
            const long long hole = f_.skip_hole();
            // Setting any sends the bytes after the hole down the gathering path, so even a line
            // end in the new block closes an overlong line.
            if (hole > 0) any = overlong = true, carry_.clear();
            len_ = f_.read_bytes(buf_.data(), buf_.size());
            pos_ = 0;
            if (hash_) {
                // The hole goes in before the bytes that follow it, keeping the hash in file
                // order.
                if (hole > 0) hash_->add_hole(hole);
                hash_->add(buf_.data(), len_);
            }
            if (len_ == 0) { /* the end: a last line without line end, or none */
                *b = carry_.data();
                *e = carry_.data() + carry_.size();
                *too_long = overlong;
                // Still false when the file ended right after a line end, so no empty extra line
                // appears.
                return any;
            }
        }
        const char *s = buf_.data() + pos_;
        const size_t avail = len_ - pos_;
        const char *nl = static_cast<const char *>(std::memchr(s, '\n', avail));
        const size_t n = nl ? static_cast<size_t>(nl - s) : avail;
        pos_ += nl ? n + 1 : n;
        // Nothing is carried yet, so the line is returned in place, without a copy.
        if (nl && !any) { /* the whole line lies in the block */
            *b = s;
            *e = nl;
            *too_long = n > limit_;
            return true;
        }
        any = true;
        // With a limit of 10, 6 bytes carried and 5 more make 11: the text is dropped and the rest
        // only scanned for its line end.
        if (!overlong && carry_.size() + n > limit_) overlong = true, carry_.clear();
        if (!overlong) carry_.append(s, n);
        if (nl) {
            *b = carry_.data();
            *e = carry_.data() + carry_.size();
            *too_long = overlong;
            return true;
        }
    }
}

int read_form_lines(const std::string &path, const std::function<bool(const std::string &)> &take,
                    long long *skipped)
{
    return read_form_lines(path, take, skipped, LINE_LIMIT);
}

int read_form_lines(const std::string &path, const std::function<bool(const std::string &)> &take,
                    long long *skipped, size_t limit)
{
    *skipped = 0;
    if (plat_dir_exists(path)) return -1;
    TextFile f(path, "rb");
    if (!f.is_open()) return -1;
    LineBlocks lines(f, nullptr, limit);
    const char *b, *e;
    bool too_long;
    // An overlong line is counted without reaching take.
    while (lines.next(&b, &e, &too_long))
        if (too_long || !take(std::string(b, e))) ++*skipped;
    return 0;
}
