// Whole runs of the installed program in a fresh installation folder with a
// fresh HOME, fed on standard input.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../fixtures/fixtures.h"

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

    // Runs ./mipa in the folder on a terminal of its own (a pseudo-terminal of
    // 80x24), with the environment of run(). `typist` sees everything printed
    // so far and returns what to type next ("" for nothing); by default Enter
    // is pressed at every press-Enter text. The output has the terminal's
    // line ends turned back into "\n" and holds what the terminal echoed.
    RunResult
    run_on_terminal(const std::vector<std::string> &args,
                    const std::map<std::string, std::string> &env = {},
                    const std::function<std::string(const std::string &)> &typist = nullptr) const;

    // Runs any command line in the folder with the environment of run().
    RunResult run_argv(const std::vector<std::string> &argv, const std::string &input,
                       const std::map<std::string, std::string> &env = {}) const;

    // A run in progress (start()): its standard input is a pipe the test
    // writes to; it leads a process group of its own, with gnuplot.
    struct Running {
        int pid = -1;
        int input = -1;
        std::string out_path, err_path;
    };
    // Starts ./mipa (no time limit) in the folder with the environment of run().
    Running start(const std::vector<std::string> &args,
                  const std::map<std::string, std::string> &env = {}) const;
    // Types `text` into a run in progress.
    void feed(Running &r, const std::string &text) const;
    // Closes its input and waits for it to end.
    RunResult finish(Running &r) const;
    // Kills the whole process group with SIGKILL and waits for it.
    void kill_run(Running &r) const;
    // What a run in progress has printed so far.
    std::string output(const Running &r) const;

    // A folder of the installation changed for one run only: mounted
    // read-only, or as a full disk (a small tmpfs holding the folder's files
    // and a filler that takes all but free_bytes of the rest; what the run
    // leaves there is put back in the folder afterwards).
    struct Mount {
        std::string rel;
        bool read_only = true;
        size_t free_bytes = 0; // room left on the full disk
    };
    // Whether run_mounted() can work here: root, or a user namespace.
    static bool mounts_available();
    RunResult run_mounted(const std::vector<Mount> &mounts, const std::string &input,
                          const std::vector<std::string> &args = {},
                          const std::map<std::string, std::string> &env = {}) const;

    void write(const std::string &rel, const std::string &content) const;
    std::string read(const std::string &rel) const;
    bool exists(const std::string &rel) const;
    // Names of the entries of a folder, sorted ("" for the installation folder).
    std::vector<std::string> list(const std::string &rel) const;
    // Lines the recording opener received, one per opened document.
    std::string opened() const;

    // The environment of a run on a graphical display: WAYLAND_DISPLAY names
    // a socket of this installation that accepts every connection (no server
    // behind it: gnuplot without window terminals still draws as text, and
    // the qt terminal draws off the screen).
    std::map<std::string, std::string> display_env() const;

    std::string root;  // the installation folder
    std::string home;  // HOME of the runs

  private:
    std::vector<std::string> environment(const std::map<std::string, std::string> &env) const;

    struct FakeDisplay;
    mutable std::unique_ptr<FakeDisplay> display_;
};

