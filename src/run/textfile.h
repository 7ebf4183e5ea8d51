/*
** Text files read line by line with the system's line limit (RAII).
*/
#pragma once

#include <cstdio>
#include <string>

/* One open text file. A line is read with its line end, as written, and
** holds at most LINE_LIMIT bytes before it; the rest of a longer line is
** skipped so that the following lines keep their numbers. */
class TextFile {
  public:
    TextFile() = default;
    TextFile(const std::string &path, const char *mode) { open(path, mode); }
    ~TextFile() { close(); }
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    bool open(const std::string &path, const char *mode);
    bool is_open() const { return fp_ != nullptr; }
    /* Returns false at end of file when nothing was read. */
    bool read_line(std::string &line);
    /* Back to the first line; returns 0 or -1. */
    int rewind();
    /* Writes `text` as it stands; returns false on a write error. */
    bool write(const std::string &text);
    /* Closes the file; returns false when buffered data could not be written. */
    bool close();
    FILE *fp() { return fp_; }

  private:
    FILE *fp_ = nullptr;
};
