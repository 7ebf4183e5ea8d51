// Whole runs of the installed Windows program under wine: a fresh copy of the
// installation folder, typed input and files in Shift_JIS, output converted
// to UTF-8 (with CRLF line ends as LF) for comparison with the Linux texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../fixtures/fixtures.h"

struct RunResult {
    int status = -1;
    std::string out; // standard output, UTF-8, line ends as "\n"
    std::string raw; // standard output as the program wrote it (Shift_JIS, CRLF)
    std::string err; // standard error, UTF-8
};

// A temporary copy of the installation folder (its path holds a blank and
// two-byte characters), with the link offer declined (no_shortcut). The
// user's desktop link and plotting settings are removed at the start: the
// tests share one wine user and run one at a time.
class Install
{
  public:
    Install();
    ~Install();
    Install(const Install &) = delete;
    Install &operator=(const Install &) = delete;

    // Runs mipa.exe in the folder; `input` (UTF-8) is typed in Shift_JIS and
    // then ends. Each run has 60 seconds. Several threads may run at once.
    RunResult run(const std::string &input, const std::vector<std::string> &args = {},
                  const std::map<std::string, std::string> &env = {}) const;
    // The same with standard input an anonymous pipe that holds `input` and
    // stays open (no end of input) for `open_ms` milliseconds of the run.
    RunResult run_piped(const std::string &input, const std::vector<std::string> &args,
                        const std::map<std::string, std::string> &env, unsigned open_ms) const;

    // Files below the folder: UTF-8 text written as Shift_JIS with CRLF, and
    // read back the same way; raw bytes as they are.
    void write(const std::string &rel, const std::string &utf8) const;
    void write_raw(const std::string &rel, const std::string &bytes) const;
    std::string read(const std::string &rel) const;
    std::string read_raw(const std::string &rel) const;
    bool exists(const std::string &rel) const;
    void remove(const std::string &rel) const;
    std::vector<std::string> list(const std::string &rel) const;

    // What the recording opener received, one line per opened document.
    std::string opened() const;

    std::string root; // the installation folder (UTF-8, Windows path)
    std::string base; // its parent, removed with it
};

// UTF-8 and Shift_JIS (code page 932) conversions; CRLF to LF.
std::string to_sjis(const std::string &utf8);
std::string from_sjis(const std::string &sjis);
std::string lf_lines(const std::string &text);

// Whole-file helpers for absolute UTF-8 paths.
std::string slurp(const std::string &path);
void spit(const std::string &path, const std::string &bytes);
// Copies the folder `from` with everything in it to `to` (made when missing).
void copy_tree(const std::string &from, const std::string &to);

// The user's special folders under wine (UTF-8).
std::string desktop_dir();
std::string app_data_dir();

// Windows path of a file the build made (given as a Unix path).
std::string build_path(const char *unix_path);

// Runs a Windows program with `args`, waiting at most 60 seconds; its output
// (Shift_JIS) converted to UTF-8 with LF line ends.
RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &cwd, const std::map<std::string, std::string> &env = {});

