// Names that a shell, gnuplot, printf or a browser would read as more than a
// name: a whole graded run (graphs, sum graph, summary page) of such a learner
// touches nothing outside dat/<name>, runs nothing, and writes scripts and
// pages that do what they do for a plain name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "../fuzz/skeleton.h"
#include "harness.h"
#include "learners.h"
#include "reports/page.h"

namespace
{

namespace fs = std::filesystem;

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const long LAST = 759096000; // 24/01/20 20:00 at UTC+9, record seconds

std::string fit_file(const char *a, const char *b, const char *c, const char *d, const char *dur)
{
    return std::string("# saved by gnuplot\na = ") + a + "\nb = " + b + "\nc = " + c +
           "\nd = " + d + "\ndur = " + dur + "\ndur_min_rec = " + dur +
           "\nrec_line = 35\nt_st = 755640002\n" + "t_ed = 759096000\n";
}

std::string renrec(const char *dur)
{
    return std::string(
               "755640002\t# t1\n759096000\t# t3\n23/12/11\t# str_st\n24/01/20\t# str_now\n") +
           "35\t# rec_line\n" + dur + "\t# dur\n" + dur + "\t# dur_min\n600.0\t# trg_tm\n" +
           "3\t# cont_right_max\n2\t# cont_right_there\n";
}

// A grade-5 learner whose 掛算 and 割算 have been fitted before, with 35
// practices of 見取り算 and 30 examinations: one display-only run of 見取り算
// draws every graph, the sum graph included, and writes the summary page.
void complete_learner(const Install &inst, const std::string &name)
{
    const std::string dir = "dat/" + name + "/";
    inst.write(dir + name + ".txt", graded_settings(5));
    inst.write(dir + name + "_5m.txt",
               learners::earlier_record(35, LAST, 10, 10, 3, 9999, 9999, 30.0));
    inst.write(dir + "gxdat/" + name + "_5k_fit.txt",
               fit_file("-71562.63", "773077429.78", "-36207545.29", "842113596.32", "197.0"));
    inst.write(dir + "gxdat/" + name + "_5w_fit.txt",
               fit_file("-61218.67", "773005698.28", "-36041872.67", "844097613.61", "228.8"));
    inst.write(dir + "recdat/" + name + "_5_k_renrec.txt", renrec("197.0"));
    inst.write(dir + "recdat/" + name + "_5_w_renrec.txt", renrec("228.8"));
    std::string his;
    for (int i = 0; i < 30; i++)
        his += std::to_string(1500 + 10 * (i % 7)) + ".0\t24/01/20,20:00\n";
    inst.write(dir + name + "_5_nowd_all_his.txt", his);
}

// Every file of the installation and HOME outside dat/<name>, with its content.
std::map<std::string, std::string> outside(const Install &inst, const std::string &name)
{
    std::map<std::string, std::string> files;
    const fs::path own = fs::path(inst.root) / "dat" / name;
    for (const std::string &top : {inst.root, inst.home}) {
        for (auto it = fs::recursive_directory_iterator(top);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == own) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file())
                files[fs::relative(it->path(), inst.root).string()] =
                    inst.read(fs::relative(it->path(), inst.root).string());
        }
    }
    return files;
}

// The skeletons of the scripts and pages a run left in the learner's folder,
// keyed by their names with the learner's name taken out; *scripts receives
// the scripts' text.
std::map<std::string, std::string> skeletons(const Install &inst, const std::string &name,
                                             std::string *scripts)
{
    std::map<std::string, std::string> out;
    const std::string dir = "dat/" + name;
    for (const std::string &f : inst.list(dir)) {
        if (f.compare(0, name.size(), name) != 0) continue;
        const std::string kind = f.substr(name.size());
        if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, ".dem") == 0) {
            const std::string text = inst.read(dir + "/" + f);
            out[kind] = fuzz::gp_skeleton(text);
            *scripts += text;
        }
        if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, ".htm") == 0)
            out[kind] = fuzz::html_skeleton(inst.read(dir + "/" + f));
    }
    return out;
}

// The grade file's 演算 word of every run, the plain name's too (a longer
// word takes another row on the text terminal): quotes of both kinds, a
// macro, commands in backquotes and in $(), a backslash.
const std::string HOSTILE_ENZAN = "+-'\"@GPVAL_PWD`touch${IFS}pwned`$(touch${IFS}pwned)\\";

// Each graph drawn on the text terminal, by a word of it (the trend's and the
// histogram's key, the sum graph's title).
int text_graphs(const std::string &out)
{
    int n = 0;
    for (const char *word : {"所要時間履歴", "頻度", "近似曲線の和による所要時間の推移"})
        for (size_t at = 0; (at = out.find(word, at)) != std::string::npos; at++) n++;
    return n;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at++) n++;
    return n;
}

// The SVG files of a learner's folder, each with whether it is whole.
std::map<std::string, bool> svg_files(const Install &inst, const std::string &name)
{
    std::map<std::string, bool> files;
    for (const std::string &f : inst.list("dat/" + name))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0)
            files[f] = inst.read("dat/" + name + "/" + f).find("</svg>") != std::string::npos;
    return files;
}

struct NamedRun {
    std::string name;
    Install inst, text_inst; /* a run on a display, and one on the text terminal */
    std::map<std::string, std::string> before;
    Install::Running run, text_run;
};

// Runs the complete learners of all `names` at once, and the plain name N,
// each once on a display and once on the text terminal.
void check_names(const std::vector<std::string> &names)
{
    std::vector<std::unique_ptr<NamedRun>> runs;
    std::vector<std::string> all = {"N"};
    all.insert(all.end(), names.begin(), names.end());
    for (const std::string &name : all) {
        auto nr = std::make_unique<NamedRun>();
        nr->name = name;
        for (Install *inst : {&nr->inst, &nr->text_inst}) {
            complete_learner(*inst, name);
            std::string conf = inst->read("kyuu_conf/5m.txt");
            conf.replace(conf.find("+-\t"), 2, HOSTILE_ENZAN);
            inst->write("kyuu_conf/5m.txt", conf);
        }
        nr->before = outside(nr->inst, name);
        std::map<std::string, std::string> env = nr->inst.display_env();
        for (const auto &kv : learners::clocks(NOW)) env.insert(kv);
        nr->run = nr->inst.start({name, "d", "m"}, env);
        nr->text_run = nr->text_inst.start({name, "d", "m"}, learners::clocks(NOW));
        runs.push_back(std::move(nr));
    }
    std::map<std::string, std::string> plain;
    int plain_windows = 0, plain_texts = 0;
    std::map<std::string, bool> plain_svgs;
    for (auto &nr : runs) {
        const std::string &name = nr->name;
        RunResult r = nr->inst.finish(nr->run), t = nr->text_inst.finish(nr->text_run);
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        EXPECT_EQ(t.status, 0) << name << "\n" << t.out << t.err;
        if (r.status != 0 || t.status != 0) continue;
        /* gnuplot read every line of every script */
        EXPECT_EQ(r.err.find(".dem\" line"), std::string::npos) << name << "\n" << r.err;
        EXPECT_EQ(t.err.find(".dem\" line"), std::string::npos) << name << "\n" << t.err;
        std::string scripts;
        const auto sk = skeletons(nr->inst, name, &scripts);
        const int windows = count(nr->inst.window_drawings(), "</svg>");
        if (name == "N") {
            plain = sk;
            ASSERT_EQ(sk.size(), 4u); /* trend, histogram, sum graph, page */
            plain_windows = windows, plain_texts = text_graphs(t.out);
            plain_svgs = svg_files(nr->inst, name);
            EXPECT_EQ(plain_windows, 3);
            EXPECT_EQ(plain_texts, 3);
            EXPECT_EQ(plain_svgs.size(), 3u);
            continue;
        }
        /* nothing outside the learner's folder, but the plotting settings */
        auto after = outside(nr->inst, name);
        after.erase("../home/.config/mipa/gnuplotrc");
        after.erase("../home/opened.txt");
        EXPECT_EQ(after, nr->before) << name;
        /* nothing was run: no file made by a command in the name or the value */
        for (const Install *inst : {&nr->inst, &nr->text_inst})
            for (const auto &e :
                 fs::recursive_directory_iterator(fs::path(inst->root).parent_path()))
                EXPECT_TRUE(e.path().filename() != "pwned" && e.path().filename() != "PWNED")
                    << name;
        /* every graph was drawn: in the window, as SVG for the page, as text */
        EXPECT_EQ(windows, plain_windows) << name;
        EXPECT_EQ(svg_files(nr->inst, name), plain_svgs) << name;
        EXPECT_EQ(text_graphs(t.out), plain_texts) << name;
        /* an ASCII name of one row shows as it is (wider characters are padded) */
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
        if (ascii && name.size() <= 48) {
            EXPECT_NE(t.out.find("お名前:" + name + ","), std::string::npos) << name << t.out;
        }
        EXPECT_NE(t.out.find("演算:「" + HOSTILE_ENZAN + "」"), std::string::npos) << name;
        /* the page that opened is the learner's own */
        EXPECT_EQ(nr->inst.opened(),
                  file_url(nr->inst.root + "/dat/" + name + "/" + name + "_5_2401.htm") + "\n")
            << name;
        /* the scripts and the page do what they do for a plain name */
        EXPECT_EQ(sk, plain) << name;
        EXPECT_FALSE(fuzz::gp_runs_a_command(scripts)) << name;
    }
}

TEST(OutsideNames, ShellPrintfAndPathCharactersAreOnlyText)
{
    check_names({
        "a&b;c|$`x'\"",                                // shell and quoting characters
        "-rf",                                         // an option to any program
        "`touch${IFS}pwned`",                          // command substitution
        "|touch${IFS}pwned",                           // a piped file name where gnuplot writes
        "%s%n%99999d",                                 // printf directives
        "a..b",                                        // dots inside a name
        "漢字<b>&amp;'",                               // HTML markup
        std::string(34, 'x') + "あいうえおかきくけこ", // the longest name (64 bytes)
    });
}

// A learner named like a file of the record list in dat would put a folder in
// its place, and the list of every learner could no longer be written.
TEST(OutsideNames, NamesOfTheRecordListFilesAreRefused)
{
    for (const char *name : {"rec_list.txt", "rec_list.htm", "rec_list.vbs"}) {
        Install inst;
        RunResult r = inst.run("y\nk\n5\n", {name});
        EXPECT_NE(r.out.find("\"" + std::string(name) + "\"はお名前として使えません。\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{}) << name;
    }
}

// Names that gnuplot reads as more than text where a file name or a string
// begins with the name or holds two quotes in a row: a piped data file
// ("<command") and a datablock ("$name") in the sum graph's plot command,
// where the history file's name begins with the learner's name; single
// quotes that end gnuplot 5.4's single-quoted strings early (a quote right
// after a doubled quote, or at the start of a string); macros, which gnuplot
// expands on the raw line (GPVAL_PWD is the learner's folder, whose name is
// the learner's), and backquoted commands, which it runs even between double
// quotes.
TEST(OutsideNames, NamesThatGnuplotReadsAsCode)
{
    check_names({
        "<touch${IFS}pwned;",                               // a piped data file
        "$(touch${IFS}pwned)",                              // a datablock, a shell's command
        "a''b",                                             // a doubled quote
        "'x",                                               // a quote at the start
        "o'@GPVAL_PWD",                                     // a macro of the current folder
        "A'.system(\"touch${IFS}PWNED\").\"'\"'@GPVAL_PWD", // that folder's quote ends the string
        "\"@GPVAL_PWD\"",                                   // the macro between double quotes
        "`touch${IFS}pwned`\"`touch${IFS}pwned`\"",         // backquotes, also in double quotes
        "\".system(\"touch${IFS}pwned\").\"",               // system() after a double quote
        "x#0123",                                           // a comment, an escape's digits
    });
}

} // namespace
