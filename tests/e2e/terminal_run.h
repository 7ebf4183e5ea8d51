// A run of the installed program on a pseudo-terminal as a shell's job
// (TerminalRun), for the tests of interrupts typed at a terminal.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"

// A run of the installed program on a pseudo-terminal in line mode, as a
// learner at a terminal has it: the job of a shell, in the terminal's
// foreground, so that Ctrl-C and Ctrl-Z typed there are its signals; what
// it shows, and keys typed.
class TerminalRun
{
  public:
    TerminalRun(const Install &inst, const std::vector<std::string> &args,
                const std::map<std::string, std::string> &env)
    {
        int job_pipe[2];
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || pipe(job_pipe) != 0)
            return;
        std::vector<std::string> argv = {"./mipa"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envs = {"HOME=" + inst.home, "PATH=/usr/local/bin:/usr/bin:/bin",
                                         "TZ=Asia/Tokyo", "LANG=C.UTF-8"};
        for (const auto &kv : env) envs.push_back(kv.first + "=" + kv.second);
        std::vector<char *> av, ev;
        for (std::string &a : argv) av.push_back(&a[0]);
        for (std::string &e : envs) ev.push_back(&e[0]);
        av.push_back(nullptr);
        ev.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) { // the shell: the terminal's session, the run its job
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0), dup2(slave_, 1), dup2(slave_, 2);
            close(master_);
            pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                signal(SIGTTOU, SIG_IGN); // taking the foreground from the background
                tcsetpgrp(0, getpid());
                signal(SIGTTOU, SIG_DFL);
                if (chdir(inst.root.c_str()) == 0) execve(av[0], av.data(), ev.data());
                _exit(127);
            }
            setpgid(job, job);
            (void)!write(job_pipe[1], &job, sizeof job);
            int status = 0;
            while (waitpid(job, &status, 0) < 0) {
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        close(job_pipe[1]);
        if (pid_ > 0 && read(job_pipe[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
        close(job_pipe[0]);
    }
    ~TerminalRun()
    {
        if (job_ > 0) kill(job_, SIGKILL);
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0)
            kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool started() const
    {
        return pid_ > 0 && job_ > 0;
    }
    // Sends a signal to the run itself.
    void signal_run(int sig) const
    {
        kill(job_, sig);
    }
    // Whether the run is stopped (at most five seconds), reading what it shows.
    bool wait_stopped()
    {
        for (int k = 0; k < 100; k++) {
            std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
            std::string pid, comm, state;
            if (stat >> pid >> comm >> state && state == "T") return true;
            read_some(50);
        }
        return false;
    }
    // Reads what the terminal shows until `text` is there (at most five seconds).
    bool wait_for(const std::string &text)
    {
        for (int k = 0; k < 100 && shown.find(text) == std::string::npos; k++) read_some(50);
        return shown.find(text) != std::string::npos;
    }
    void type(const std::string &keys)
    {
        (void)!write(master_, keys.data(), keys.size());
    }
    // Waits for the end of the run (at most five seconds), reading what it
    // shows; its exit status (128 + the signal that ended it).
    int finish()
    {
        int status = -1;
        for (int k = 0; k < 100; k++) {
            read_some(50);
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                read_some(0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }
    // Whether the terminal's input was left non-blocking for the processes after it.
    bool left_non_blocking() const
    {
        return (fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0;
    }

    std::string shown;

  private:
    void read_some(int ms)
    {
        struct pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) shown.append(buf, static_cast<size_t>(n));
    }

    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1; // the shell
    pid_t job_ = -1; // the run
};
