// Whole runs of the installed program in a fresh installation folder with a
// fresh HOME, fed on standard input.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../fixtures/fixtures.h"

// The longest a test waits for a run to reach a point it expects.
constexpr int WAIT_LIMIT_MS = 20000;

// Asks `done` every few milliseconds until it holds; false when it still does
// not after `limit_ms`.
bool wait_until(const std::function<bool()> &done, int limit_ms = WAIT_LIMIT_MS);

// The installed Chromium, or "" where there is none (the browser tests are skipped).
std::string chromium_program();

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

    // Runs ./mipa in the folder on a terminal of its own (a TerminalRun) to
    // its end (a minute at most). `typist` sees everything shown so far and
    // returns what to type next ("" for nothing); by default Enter is pressed
    // at every press-Enter text. The output has the terminal's line ends
    // turned back into "\n" and holds what the terminal echoed; the status is
    // TerminalRun::finish()'s.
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
    // Waits until a run in progress has printed `text`; false when it has
    // not within WAIT_LIMIT_MS.
    bool wait_for(const Running &r, const std::string &text) const;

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
    // behind it), and the PATH leads to a gnuplot stand-in that runs the real
    // gnuplot with an SVG terminal in place of the window, whichever gnuplot
    // package is installed.
    std::map<std::string, std::string> display_env() const;
    // What the windows of the runs on that display showed: the SVG documents
    // that gnuplot drew in place of them, one after another.
    std::string window_drawings() const;

    // The environment of every run (a fresh HOME, TZ=Asia/Tokyo, no display,
    // the recording opener), with `env` added or put in place.
    std::vector<std::string> environment(const std::map<std::string, std::string> &env) const;

    std::string root;  // the installation folder
    std::string home;  // HOME of the runs

  private:
    struct FakeDisplay;
    mutable std::unique_ptr<FakeDisplay> display_;
};

// A run of ./mipa in the installation folder on a pseudo-terminal of 80x24 in
// line mode, as a learner at a terminal has it: the job of a small shell, in
// the terminal's foreground, so that Ctrl-C and Ctrl-Z typed there are its
// signals. It has the environment of Install::run(). What the terminal
// shows is read while the test waits; the run is killed if it is still
// there when this goes.
class TerminalRun
{
  public:
    TerminalRun(const Install &inst, const std::vector<std::string> &args,
                const std::map<std::string, std::string> &env = {});
    ~TerminalRun();
    TerminalRun(const TerminalRun &) = delete;
    TerminalRun &operator=(const TerminalRun &) = delete;

    bool started() const
    {
        return job_ > 0;
    }
    // Reads what the terminal shows until `text` is there; false when it is
    // not within WAIT_LIMIT_MS.
    bool wait_for(const std::string &text);
    // Whether the run is stopped within WAIT_LIMIT_MS, reading what it shows.
    bool wait_stopped();
    void type(const std::string &keys);
    // Sends a signal to the run itself.
    void signal_run(int sig) const;
    // Waits for the end of the run (a minute at most), reading what it shows
    // and calling `meanwhile` after each look, then reads the terminal until
    // no program is left on it. Returns its exit status (128 + the signal that
    // ended it), -1 when it did not end in time.
    int finish(const std::function<void()> &meanwhile = nullptr);
    // Whether the terminal's input was left non-blocking for the processes after it.
    bool left_non_blocking() const;

    std::string shown; // what the terminal showed, its line ends as they came

  private:
    bool read_shown();

    int master_ = -1, slave_ = -1;
    int shell_ = -1; // the shell, -1 once it has been waited for
    int job_ = -1;   // the run
    bool left_non_blocking_ = false;
};

// Prints the page at `page` (an absolute path) to the PDF file `pdf` with
// headless Chromium, as a browser's print dialog would on A4 without the
// header and footer lines; --no-sandbox only as root.
RunResult print_to_pdf(const Install &inst, const std::string &page, const std::string &pdf);
