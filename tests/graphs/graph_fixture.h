// Shared by the graph and graph-data tests: a temporary user folder as the
// working directory, a time zone, quiet input, captured output, and record
// files made of real record lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "records/record.h"
#include "settings/conditions.h"

namespace graph_test
{

inline std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool exists(const std::string &path)
{
    return std::filesystem::exists(path);
}

inline void set_tz(const char *tz)
{
    setenv("TZ", tz, 1);
    tzset();
}

// Standard output of f, and the status when f ended the run (-1: it returned).
struct Outcome {
    std::string out;
    int status = -1;
};

inline Outcome run_captured(const std::function<void()> &f)
{
    Outcome o;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    try {
        f();
    } catch (const RunEnd &end) {
        o.status = end.status;
    }
    std::fflush(stdout);
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

// A fresh user folder (with gxdat and recdat) as the working directory, no
// display, a private HOME, input at its end (waits return at once, gnuplot's
// pause too) and Tokyo time; all restored afterwards.
class UserFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        old_cwd_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/mipa-graphs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        std::filesystem::create_directories(root_ + "/user/gxdat");
        std::filesystem::create_directories(root_ + "/user/recdat");
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::current_path(root_ + "/user");
        save_env("HOME");
        save_env("XDG_CONFIG_HOME");
        save_env("DISPLAY");
        save_env("WAYLAND_DISPLAY");
        save_env("TZ");
        setenv("HOME", (root_ + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/home/.config").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        set_tz("Asia/Tokyo");
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_cwd_);
        for (const auto &kv : env_) {
            if (kv.second.first)
                setenv(kv.first.c_str(), kv.second.second.c_str(), 1);
            else
                unsetenv(kv.first.c_str());
        }
        tzset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    void save_env(const char *name)
    {
        const char *v = std::getenv(name);
        env_.push_back({name, {v != nullptr, v ? v : ""}});
    }
    std::filesystem::path old_cwd_;
    std::string root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> env_;
};

// One practice: its end in record seconds, wrong answers, seconds per problem.
struct Practice {
    long sec;
    int machigai;
    double ichimon;
};

// Record lines of a 10-problem drill, as the drill writes them in this zone.
inline std::string record_text(const std::vector<Practice> &ps, int mondai_num = 10)
{
    std::string s;
    for (const Practice &p : ps) {
        PracticeRecord r;
        r.end_time = p.sec + T_BASE;
        r.max_num1 = 9999, r.max_num2 = 9999, r.enzan_bits = 3, r.mondai_num = mondai_num;
        r.kou_num = 10, r.machigai_num = p.machigai, r.ichimon_sec = p.ichimon;
        r.zenmon_sec = p.ichimon * mondai_num;
        s += format_record_line(r);
    }
    return s;
}

// The closing texts of a run that ends on a fault.
constexpr const char *CLOSING_TEXT =
    "プログラムを終了します。\n終了するにはEnterキーを押してください。";

// 2026-12-17 09:30:15 at UTC+9, in record seconds.
constexpr long DEC17 = 850815015L;

// `n` practices over `days` days from DEC17, getting faster by about 2 % a
// practice with a little scatter; every third one has a wrong answer.
inline std::vector<Practice> improving(int n, double days, double first = 12.0)
{
    std::vector<Practice> ps;
    for (int i = 0; i < n; i++) {
        const long sec = DEC17 + static_cast<long>(i * days * 86400.0 / (n > 1 ? n - 1 : 1));
        const double t = first * std::exp(-0.02 * i) + ((i * 7) % 5 - 2) * 0.1;
        ps.push_back({sec, i % 3 == 1 ? 1 : 0, std::round(t * 100.0) / 100.0});
    }
    return ps;
}

// The conditions of a grade-5 見取り算 learner (10 problems, whole-drill times).
inline DrillConditions grade5m()
{
    DrillConditions c;
    c.max_num1 = 9999, c.max_num2 = 9999, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 10, c.hyouji_format = 2, c.use_gp = 1;
    c.gp_file = "gnuplot", c.zenmon_time = 1, c.fit_disp = 1, c.hist_disp = 1;
    c.hashira_num = 10.0f, c.bunkatsu_disp = 1, c.bunkatsu_kaisuu = 10, c.graph_wait = -1;
    c.target_time = 600.0f, c.kyuu = 5, c.category = 'm', c.disp_days = 1;
    c.rec_file = "taro_5m.txt";
    return c;
}

// The value of the first line of `text` that begins with `key` and " = ".
inline bool saved_value(const std::string &text, const std::string &key, double *v)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 3, key + " = ") == 0)
            return std::sscanf(line.c_str() + key.size() + 3, "%lf", v) == 1;
    return false;
}

} // namespace graph_test
