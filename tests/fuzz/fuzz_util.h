// Pieces shared by the fuzz targets: a private working folder per process,
// console input at its end, files written from the input, ends of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

// A property of the reader that must hold for every input: abort so that the
// fuzzer (or the corpus run) reports the input.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz
{

inline std::string &work_dir()
{
    static std::string dir;
    return dir;
}

inline void remove_work_dir()
{
    std::error_code ec;
    if (!work_dir().empty()) std::filesystem::remove_all(work_dir(), ec);
}

// The paths among the fuzzer's arguments (inputs, corpus folders, the
// artifact prefix) made absolute, as the target leaves the folder it started in.
inline void absolute_arguments(int *argc, char ***argv)
{
    static std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(*argc));
    for (int i = 1; i < *argc; i++) {
        std::string arg = (*argv)[i];
        const std::string prefix = "-artifact_prefix=";
        if (arg.compare(0, prefix.size(), prefix) == 0 && arg.size() > prefix.size() &&
            arg[prefix.size()] != '/')
            kept.push_back(prefix + std::filesystem::absolute(arg.substr(prefix.size())).string() +
                           (arg.back() == '/' ? "/" : ""));
        else if (!arg.empty() && arg[0] != '-')
            kept.push_back(std::filesystem::absolute(arg).string());
        else
            continue;
        (*argv)[i] = const_cast<char *>(kept.back().c_str());
    }
}

// Makes a working folder of this process (in memory when /dev/shm exists, as
// the readers write files on every input) and enters it; standard input is at
// its end, so that every wait returns at once, and the console output is
// dropped. Japan's time zone, a HOME inside the folder.
inline void init_process(int *argc = nullptr, char ***argv = nullptr)
{
    if (argc && argv) absolute_arguments(argc, argv);
    const char *base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/mipa-fuzz-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    work_dir() = buf.data();
    std::filesystem::current_path(work_dir());
    std::atexit(remove_work_dir);
    setenv("TZ", "Asia/Tokyo", 1);
    setenv("HOME", (work_dir() + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work_dir() + "/home/.config").c_str(), 1);
    if (!std::freopen("/dev/null", "r", stdin)) std::abort();
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

// Empties the working folder and makes the given subfolders again.
inline void fresh_dir(const std::vector<std::string> &folders = {})
{
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(work_dir(), ec))
        std::filesystem::remove_all(e.path(), ec);
    for (const std::string &f : folders) std::filesystem::create_directories(f, ec);
}

inline void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input split at NUL bytes into at most `n` parts (the last takes the rest).
inline std::vector<std::string> split_parts(const uint8_t *data, size_t size, size_t n)
{
    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0 && parts.size() + 1 < n) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    parts.push_back(cur);
    return parts;
}

// Runs `call`; returns -1 when it returned, else the status it ended the run with.
inline int run_caught(const std::function<void()> &call)
{
    try {
        call();
    } catch (const RunEnd &end) {
        FUZZ_CHECK(end.status == 0 || end.status == 1);
        return end.status;
    }
    return -1;
}

// Counts the lines of `text` as a line reader sees them.
inline int count_lines(const std::string &text)
{
    int n = 0;
    for (char ch : text)
        if (ch == '\n') n++;
    if (!text.empty() && text.back() != '\n') n++;
    return n;
}

} // namespace fuzz
