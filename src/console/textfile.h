/*
** Text files read line by line with the system's line limit, and written
** whole or not at all (RAII). Built on the platform layer, used by every floor above.
*/
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

/* One open text file. A UTF-8 byte-order mark before the first line is
** skipped. A line is read with its line end, as written, and
** holds at most LINE_LIMIT bytes before it; the rest of a longer line is
** skipped so that the following lines keep their numbers.
** A file opened for writing ("w", "wb") is written to a temporary file beside
** it, which takes its place only at an explicit close() that succeeds, as a
** lock file is committed: the destructor, and so every early return and the
** unwinding of end_run, discards it, and a run that is killed, or a full
** disk, never leaves it half-written. */
class TextFile {
  public:
    TextFile() = default;
    TextFile(const std::string &path, const char *mode) { open(path, mode); }
    ~TextFile() { discard(); }
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    /* Opens for reading ("r"), appending ("a") or writing ("w", "wb"); a
    ** folder in the file's place cannot be opened for writing. */
    bool open(const std::string &path, const char *mode);
    bool is_open() const { return fp_ != nullptr; }
    /* Returns false at end of file when nothing was read. */
    bool read_line(std::string &line);
    /* Reads up to `size` bytes as they stand (a file opened "rb"); returns
    ** how many, 0 at the end of the file or on a read error. */
    size_t read_bytes(char *buf, size_t size);
    /* At a hole of a sparse file (NULs never written), moves past it and
    ** returns its size; else 0. */
    long long skip_hole();
    /* Back to the first line; returns 0 or -1. */
    int rewind();
    /* Writes `text` as it stands; returns false on a write error. */
    bool write(const std::string &text);
    /* Closes the file; returns false when its data could not all be written
    ** (a file opened for writing then keeps its old content, or stays missing). */
    bool close();
    /* Gives up a file opened for writing: it keeps its old content (or stays
    ** missing). Other files are closed. */
    void discard();
    /* Why the last open() or close() failed, as far as it is known. */
    PlatFault fault() const { return fault_; }
    FILE *fp() { return fp_; }

  private:
    FILE *fp_ = nullptr;
    std::string path_;
    std::string tmp_; /* the temporary file being written, "" when reading or appending */
    bool failed_ = false;
    PlatFault fault_ = PLAT_FAULT_UNKNOWN;
};
