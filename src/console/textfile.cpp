/*
** Text files read line by line with the system's line limit.
*/
#include "console/textfile.h"

#include <cerrno>

#include "console/console.h"
#include "platform/platform.h"

// Reads files line by line and writes them so that the target changes only on success. For a mode
// starting with 'w', open() directs the output to a temporary file, and a non-empty tmp_ tells
// close() to move it into place or remove it. Reading and appending use the file itself. A failed
// write() sets failed_, and discard() sets it too before calling close(), so kept and abandoned
// output share one closing path.
bool TextFile::open(const std::string &path, const char *mode)
{
    discard();
    // Must follow discard(), which leaves failed_ true; otherwise the new file's close() would
    // drop its output.
    failed_ = false;
    fault_ = PLAT_FAULT_UNKNOWN;
    if (mode[0] != 'w') {
        fp_ = std::fopen(path.c_str(), mode);
        if (!fp_) fault_ = plat_fault_of_errno(errno);
        return fp_ != nullptr;
    }
    if (plat_dir_exists(path)) {
        fault_ = PLAT_FAULT_FOLDER;
        return false;
    }
    tmp_ = plat_temp_path(path);
    fp_ = std::fopen(tmp_.c_str(), mode);
    if (!fp_) {
        fault_ = plat_fault_of_errno(errno);
        // close() returns early without an open file, so a name left here would make a later open
        // for reading end in a replacement.
        tmp_.clear();
        return false;
    }
    path_ = path;
    return true;
}

/* Skips a UTF-8 byte-order mark at the start of the file (what Windows
** editors write before the first line); any other start is read again. */
static void skip_byte_order_mark(FILE *fp)
{
    unsigned char head[3];
    if (std::fread(head, 1, 3, fp) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    std::clearerr(fp);
    std::fseek(fp, 0L, SEEK_SET);
}

bool TextFile::read_line(std::string &line)
{
    line.clear();
    if (!fp_) return false;
    // Position 0 is also where rewind() leads, so the mark is skipped on every pass.
    if (std::ftell(fp_) == 0) skip_byte_order_mark(fp_);
    int c;
    bool any = false;
    while ((c = std::fgetc(fp_)) != EOF) {
        any = true;
        if (c == '\n') {
            line.push_back('\n');
            break;
        }
        // Bytes over the limit are read but not stored: a line of 300 bytes yields its first 255
        // and then the '\n'.
        if (line.size() < LINE_LIMIT) line.push_back(static_cast<char>(c));
    }
    return any;
}

size_t TextFile::read_bytes(char *buf, size_t size)
{
    return fp_ ? std::fread(buf, 1, size, fp_) : 0;
}

long long TextFile::skip_hole()
{
    return fp_ ? plat_skip_hole(fp_) : 0;
}

int TextFile::rewind()
{
    if (!fp_) return -1;
    return std::fseek(fp_, 0L, SEEK_SET) == 0 ? 0 : -1;
}

bool TextFile::write(const std::string &text)
{
    if (!fp_) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), fp_) == text.size();
    if (!ok && !failed_) fault_ = plat_fault_of_errno(errno);
    if (!ok) failed_ = true;
    return ok;
}

bool TextFile::close()
{
    if (!fp_) return true;
    bool ok = !failed_ && !std::ferror(fp_); /* also what was written through fp() */
    if (!ok && !failed_) fault_ = plat_fault_of_errno(errno); /* the write that failed last */
    errno = 0;
    if (std::fclose(fp_) != 0) {
        if (ok) fault_ = plat_fault_of_errno(errno); /* the buffer's last write */
        ok = false;
    }
    fp_ = nullptr;
    if (!tmp_.empty()) {
        int err = 0;
        // Comes after fclose, so the buffered data has reached the temporary file before it takes
        // the target's place.
        if (ok && plat_replace_file(tmp_, path_, &err) != 0) {
            fault_ = plat_fault_of(err);
            ok = false;
        }
        if (!ok) plat_remove_file(tmp_);
        tmp_.clear();
    }
    return ok;
}

void TextFile::discard()
{
    failed_ = true;
    close();
}
