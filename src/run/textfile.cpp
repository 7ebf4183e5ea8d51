/*
** Text files read line by line with the system's line limit.
*/
#include "run/textfile.h"

#include "run/console.h"

bool TextFile::open(const std::string &path, const char *mode)
{
    // An object opened again gives up its earlier file first, or that handle would leak.
    close();
    fp_ = std::fopen(path.c_str(), mode);
    return fp_ != nullptr;
}

bool TextFile::read_line(std::string &line)
{
    line.clear();
    if (!fp_) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(fp_)) != EOF) {
        // Set by a line end too: an empty line returns true with "\n", and a last line without one
        // is still delivered.
        any = true;
        if (c == '\n') {
            line.push_back('\n');
            break;
        }
        if (line.size() < LINE_LIMIT) line.push_back(static_cast<char>(c));
    }
    return any;
}

int TextFile::rewind()
{
    if (!fp_) return -1;
    return std::fseek(fp_, 0L, SEEK_SET) == 0 ? 0 : -1;
}

bool TextFile::write(const std::string &text)
{
    if (!fp_) return false;
    return std::fwrite(text.data(), 1, text.size(), fp_) == text.size();
}

bool TextFile::close()
{
    if (!fp_) return true;
    bool ok = std::fclose(fp_) == 0;
    // Cleared even when fclose fails, since the stream is gone then too; the destructor's close
    // then does nothing.
    fp_ = nullptr;
    return ok;
}
