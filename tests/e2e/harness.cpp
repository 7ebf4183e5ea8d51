// Runs of the installed program for the whole-run tests.
#include "harness.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

const char *const PRESS_ENTER = "終了するにはEnterキーを押してください。";
const char *const CLOSING = "プログラムを終了します。\n終了するにはEnterキーを押してください。";

static std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Install::Install()
{
    char tmpl[] = "/tmp/mipa-e2e-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    std::string base = tmpl;
    root = base + "/mipa";
    home = base + "/home";
    fs::copy(MIPA_STAGE_DIR, root, fs::copy_options::recursive);
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Desktop");
    // The first-run link offer is declined in every run unless a test takes
    // the marker away.
    std::ofstream(root + "/no_shortcut");
    std::string opener = home + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$HOME/opened.txt\"\n";
    fs::permissions(opener, fs::perms::owner_all);
}

Install::~Install()
{
    std::error_code ec;
    fs::remove_all(fs::path(root).parent_path(), ec);
}

RunResult Install::run(const std::string &input, const std::vector<std::string> &args,
                       const std::map<std::string, std::string> &env) const
{
    std::vector<std::string> argv = {"/usr/bin/timeout", "60", "./mipa"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_argv(argv, input, env);
}

RunResult Install::run_argv(const std::vector<std::string> &argv, const std::string &input,
                            const std::map<std::string, std::string> &env) const
{
    std::string dir = fs::path(root).parent_path().string();
    std::string in_path = dir + "/stdin.txt", out_path = dir + "/stdout.txt",
                err_path = dir + "/stderr.txt";
    std::ofstream(in_path, std::ios::binary) << input;

    std::map<std::string, std::string> vars = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"TZ", "Asia/Tokyo"},
        {"LANG", "C.UTF-8"},
        {"MIPA_OPENER", home + "/opener.sh"},
    };
    for (const auto &kv : env) vars[kv.first] = kv.second;
    std::vector<std::string> envs;
    for (const auto &kv : vars) envs.push_back(kv.first + "=" + kv.second);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (chdir(root.c_str()) != 0) _exit(121);
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int er = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || er < 0) _exit(122);
        dup2(in, 0);
        dup2(out, 1);
        dup2(er, 2);
        std::vector<char *> a, e;
        for (auto &s : argv) a.push_back(const_cast<char *>(s.c_str()));
        a.push_back(nullptr);
        for (auto &s : envs) e.push_back(const_cast<char *>(s.c_str()));
        e.push_back(nullptr);
        execve(a[0], a.data(), e.data());
        _exit(123);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    return r;
}

void Install::write(const std::string &rel, const std::string &content) const
{
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string Install::read(const std::string &rel) const
{
    return slurp(root + "/" + rel);
}

bool Install::exists(const std::string &rel) const
{
    return fs::exists(fs::path(root) / rel);
}

std::vector<std::string> Install::list(const std::string &rel) const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(fs::path(root) / rel, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Install::opened() const
{
    // The opener runs detached from the program: give it a moment to record.
    for (int i = 0; i < 100 && !fs::exists(home + "/opened.txt"); i++) usleep(50000);
    usleep(20000);
    return slurp(home + "/opened.txt");
}

std::string graded_settings(int kyuu, const char *m, const char *k, const char *w)
{
    return std::to_string(kyuu) + "\t\t\t\t# kyuu     「級」(9-1級, 0で個別設定)\n" + m +
           "\t\t\t\t# 見取り算目標時間\n" + k + "\t\t\t\t# 掛算目標時間[分]\n" + w +
           "\t\t\t\t# 割算目標時間[分] (級変更時に必要なので9級でも削除しないで下さい)\n";
}
