// Whole runs of the installed program in a fresh installation folder with a
// fresh HOME, fed on standard input.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RunResult {
    int status = -1;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// A temporary copy of the installation folder, with the link offer already
// declined (no_shortcut) and an empty desktop; removed when it goes.
class Install {
  public:
    Install();
    ~Install();
    Install(const Install &) = delete;
    Install &operator=(const Install &) = delete;

    // Runs ./mipa in the folder with `input` on standard input.
    RunResult run(const std::string &input, const std::vector<std::string> &args = {},
                  const std::map<std::string, std::string> &env = {}) const;

    // Runs any command line in the folder with the environment of run().
    RunResult run_argv(const std::vector<std::string> &argv, const std::string &input,
                       const std::map<std::string, std::string> &env = {}) const;

    void write(const std::string &rel, const std::string &content) const;
    std::string read(const std::string &rel) const;
    bool exists(const std::string &rel) const;
    // Names of the entries of a folder, sorted ("" for the installation folder).
    std::vector<std::string> list(const std::string &rel) const;
    // Lines the recording opener received, one per opened document.
    std::string opened() const;

    std::string root;  // the installation folder
    std::string home;  // HOME of the runs
};

// A learner's settings file of grades 9..1 as the program writes it.
std::string graded_settings(int kyuu, const char *m = "10.0", const char *k = "10.0",
                            const char *w = "10.0");

// Texts that end most runs.
extern const char *const CLOSING;      // "プログラムを終了します。\n" + press Enter
extern const char *const PRESS_ENTER;  // "終了するにはEnterキーを押してください。"
