// The class's folder on a real file server: Samba on the loopback interface,
// its share mounted through FUSE (../shared/smb), this machine one PC and
// hold_lock.py "another PC" that locks a learner's record, then settings
// file, on the server for a few seconds. The runs of that learner wait and
// then write; nothing is lost, torn or reported as written when it was not.
// Skipped with its reason where the server cannot be started (it needs root,
// the scripts (MIPA_SMB_DIR),
// /dev/fuse and: apt-get install samba smbclient smbnetfs fuse3 python3-impacket).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../fixtures/temp_file.h"
#include "harness.h"
#include "learners.h"

extern char **environ;

namespace
{

namespace fs = std::filesystem;

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
// The scripts of the file server: MIPA_SMB_DIR, else ../shared/smb beside
// the sources.
const std::string SMB = std::getenv("MIPA_SMB_DIR")
                            ? std::getenv("MIPA_SMB_DIR")
                            : std::string(MIPA_SOURCE_DIR) + "/../shared/smb";
const std::string PYTHON = "/usr/bin/python3";

// Why the file server cannot be started here, or "".
std::string missing_share()
{
    if (geteuid() != 0) return "the file server needs root";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const char *p : {"/usr/sbin/smbd", "/usr/bin/smbclient", "/usr/bin/smbnetfs"})
        if (access(p, X_OK) != 0) return std::string(p) + " is not installed";
    if (access((SMB + "/up.sh").c_str(), R_OK) != 0) return "no " + SMB + "/up.sh";
    pid_t pid;
    const char *argv[] = {PYTHON.c_str(), "-c", "import impacket", nullptr};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return "no " + PYTHON;
    int status = -1;
    waitpid(pid, &status, 0);
    return status == 0 ? "" : "python3-impacket is not installed";
}

// "Another PC": hold_lock.py holding `rel` (a path in the share) for
// `seconds`; the constructor returns once it has said that it holds it.
class OtherPc
{
  public:
    OtherPc(const std::string &rel, const char *seconds)
    {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        const std::string script = SMB + "/hold_lock.py";
        const char *argv[] = {PYTHON.c_str(), script.c_str(), rel.c_str(), seconds, nullptr};
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, const_cast<char **>(argv), environ) != 0)
            throw std::runtime_error("hold_lock.py");
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        out_ = out[0];
        char ch;
        while (read(out_, &ch, 1) == 1 && ch != '\n') said += ch;
    }
    ~OtherPc()
    {
        char buf[64];
        while (read(out_, buf, sizeof buf) > 0) { /* until it has let go and ended */
        }
        close(out_);
        waitpid(pid_, nullptr, 0);
    }
    std::string said;

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// The server and its mount for one test, stopped again at its end.
const std::map<std::string, std::string> SBIN = {
    {"PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"}};

struct Server {
    explicit Server(const Install &inst) : inst(inst)
    {
        RunResult r = inst.run_argv({"/bin/sh", SMB + "/up.sh", dir.path}, "", SBIN);
        if (r.status == 0 && !r.out.empty()) share = r.out.substr(0, r.out.find('\n'));
        error = std::to_string(r.status) + r.out + r.err;
    }
    ~Server()
    {
        inst.run_argv({"/bin/sh", SMB + "/down.sh", dir.path}, "", SBIN);
    }
    const Install &inst;
    TempDir dir{"smb"};
    std::string share, error;
};

void put(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Share, RunsWaitForAnotherPcsLockAndLoseNothing)
{
    const std::string why = missing_share();
    if (!why.empty()) GTEST_SKIP() << "no file server to test on: " << why;
    Install inst;
    Server server(inst);
    ASSERT_FALSE(server.share.empty()) << server.error;
    /* the installation folder on the share; the local ./mipa leads to its program */
    const std::string folder = server.share + "/mipa";
    RunResult in = inst.run_argv({MIPA_CMAKE, "--install", MIPA_BUILD_DIR, "--prefix", folder}, "");
    ASSERT_EQ(in.status, 0) << in.err;
    fs::remove(inst.root + "/mipa");
    fs::create_symlink(folder + "/mipa", inst.root + "/mipa");
    put(folder + "/no_shortcut", ""); /* the link offer declined, as in every Install */
    const char *const names[] = {"taro", "hanako"};
    for (const char *name : names) {
        fs::create_directories(folder + "/dat/" + name);
        put(folder + "/dat/" + name + "/" + name + ".txt", learners::GRADE0);
    }
    const std::string record = "dat/taro/" + std::string(learners::GRADE0_RECORD);
    const std::string earlier = learners::earlier_record(3, 759096000, 10, 3, 3, 99, 99, 3.0);
    put(folder + "/" + record, earlier);

    // The record held by another PC while five drills of taro and two of
    // hanako end on this one.
    std::vector<Install::Running> runs;
    std::set<std::string> expected;
    {
        OtherPc other("mipa/" + record, "3");
        ASSERT_EQ(other.said, "locked");
        for (int i = 0; i < 7; i++) {
            const int step = 60000 + 1000 * i;
            runs.push_back(inst.start({names[i < 5 ? 0 : 1]},
                                      learners::clocks(NOW, "1000," + std::to_string(step))));
            char tail[32];
            std::snprintf(tail, sizeof tail, " %6.2f %6.2f\n", step / 10 / 1000.0, step / 1000.0);
            if (i < 5) expected.insert(tail);
        }
        for (Install::Running &r : runs) inst.feed(r, learners::grade0_input(NOW));
        for (Install::Running &r : runs) {
            RunResult res = inst.finish(r);
            EXPECT_EQ(res.status, 0) << res.out;
            EXPECT_EQ(res.out.find("書き込めませんでした"), std::string::npos) << res.out;
        }
    }
    const std::string text = slurp(folder + "/" + record);
    EXPECT_TRUE(learners::whole_record_lines(text)) << text;
    EXPECT_EQ(text.compare(0, earlier.size(), earlier), 0) << text;
    std::set<std::string> tails;
    for (size_t at = earlier.size(), end; (end = text.find('\n', at)) != std::string::npos;
         at = end + 1)
        tails.insert(text.substr(end - 14, 15));
    EXPECT_EQ(learners::count_lines(text), 8u) << text;
    EXPECT_EQ(tails, expected) << text;
    EXPECT_EQ(learners::count_lines(slurp(folder + "/dat/hanako/hanako_99_99_03_10_3.txt")), 2u);

    // The settings file held by another PC while taro changes the maximum:
    // the change is made once it is let go, or refused with its message;
    // the file is one whole version either way.
    {
        OtherPc other("mipa/dat/taro/taro.txt", "3");
        ASSERT_EQ(other.said, "locked");
        RunResult r = inst.run("y\n\n", {"taro", "120"});
        const bool made = r.out.find("に変更しました") != std::string::npos;
        const bool refused = r.out.find("書き込めませんでした") != std::string::npos ||
                             r.out.find("書き換えませんでした") != std::string::npos;
        EXPECT_TRUE(made != refused) << r.out;
        const std::string now = slurp(folder + "/dat/taro/taro.txt");
        EXPECT_EQ(now == learners::GRADE0, refused) << now << r.out;
        std::printf("settings held by another PC: %s\n", r.out.c_str());
    }
}

} // namespace
