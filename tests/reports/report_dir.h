// A fresh user folder (with gxdat and recdat) as the working directory of a
// report test, in Japan's time zone, with end of input on standard input.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "console/console.h"

class ReportDir : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        std::freopen("/dev/null", "r", stdin);
        char tmpl[] = "/tmp/mipa-reports-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("gxdat");
        std::filesystem::create_directory("recdat");
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }

    static void write(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static bool exists(const std::string &path)
    {
        return std::filesystem::exists(path);
    }

    // What a call printed, and the status it ended the run with (-1: it returned).
    struct Outcome {
        std::string out;
        int status = -1;
    };
    static Outcome capture(const std::function<void()> &call)
    {
        Outcome o;
        ::testing::internal::CaptureStdout();
        try {
            call();
        } catch (const RunEnd &end) {
            o.status = end.status;
        }
        std::fflush(stdout);
        o.out = ::testing::internal::GetCapturedStdout();
        return o;
    }

    std::string dir;
    std::filesystem::path old_dir;
};
