/*
** The lines of a file read in blocks: the readers of files that grow without
** bound (the practice record, the examination history).
*/
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h" /* LINE_LIMIT */
#include "console/textfile.h"

/* A 64-bit hash of a stream of bytes, the same however the stream comes cut
** into pieces: eight bytes at a time, in four lanes, each word multiplied
** into its lane. Not meant to withstand a file made to collide. */
class StreamHash
{
  public:
    void add(const char *p, size_t n)
    {
        bytes_ += static_cast<long long>(n);
        while (n > 0 && have_ > 0) take_byte(*p++), n--;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
        }
        while (n > 0) take_byte(*p++), n--;
    }
    /* A hole of `n` bytes of a sparse file, told from as many NULs written. */
    void add_hole(long long n)
    {
        bytes_ += n;
        lane_[0] = (lane_[0] ^ static_cast<std::uint64_t>(bytes_) ^ 0x686f6c65ULL) * K;
    }
    long long bytes() const
    {
        return bytes_;
    }
    std::uint64_t value() const
    {
        std::uint64_t h = static_cast<std::uint64_t>(bytes_) * K ^ (part_ << 8 | have_);
        for (std::uint64_t l : lane_) h = (h ^ l ^ (l >> 29)) * K;
        return h ^ (h >> 32);
    }

  private:
    static constexpr std::uint64_t K = 0x9E3779B97F4A7C15ULL;
    void mix(std::uint64_t w)
    {
        std::uint64_t &l = lane_[words_++ & 3];
        l = (l ^ w) * K;
        l ^= l >> 31;
    }
    void take_byte(char c)
    {
        part_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(c)) << (8 * have_);
        if (++have_ == 8) mix(part_), part_ = 0, have_ = 0;
    }
    std::uint64_t lane_[4] = {1, 2, 3, 4};
    std::uint64_t part_ = 0; /* the bytes of a word not yet whole */
    unsigned have_ = 0;
    std::uint64_t words_ = 0;
    long long bytes_ = 0;
};

/* The lines of a file opened "rb", without their line ends ("\n"; a "\r"
** before it stays in the line). A UTF-8 byte-order mark before the first
** line is left out, as TextFile::read_line leaves it. A line longer than
** LINE_LIMIT (or the limit given) comes without its text, however long it
** is, and the holes of a sparse file are stepped over, not read: a hole
** holds NULs and no line end, so the line around it is overlong. Memory stays the same whatever the
** file's size. With `hash`, every byte read and every hole goes into it. */
class LineBlocks
{
  public:
    explicit LineBlocks(TextFile &f, StreamHash *hash = nullptr, size_t limit = LINE_LIMIT)
        : f_(f), buf_(1 << 16), hash_(hash), limit_(limit)
    {
    }
    /* The next line in [*b, *e), *too_long set for an overlong one; false at
    ** the end. The line stays valid until the next call; the byte at *e is
    ** its line end, or the terminating NUL of a line gathered from two
    ** blocks or left without a line end at the end of the file. */
    bool next(const char **b, const char **e, bool *too_long);

  private:
    bool next_line(const char **b, const char **e, bool *too_long);
    TextFile &f_;
    std::vector<char> buf_;
    StreamHash *hash_;
    size_t limit_; /* the longest line that comes with its text */
    size_t pos_ = 0, len_ = 0;
    bool first_ = true; /* no line returned yet */
    std::string carry_; /* a line that runs over the end of a block */
};

/* Reads the file at `path` line by line in blocks and hands each line that
** is not overlong to `take`, which keeps it and returns true when it has
** the file's form; every other line is counted in *skipped. Returns 0, or -1
** when there is no file to read (a folder in its place included). */
int read_form_lines(const std::string &path, const std::function<bool(const std::string &)> &take,
                    long long *skipped);

/* The same for a file whose lines may be up to `limit` bytes long. */
int read_form_lines(const std::string &path, const std::function<bool(const std::string &)> &take,
                    long long *skipped, size_t limit);
