// The summary page with its graphs and the record list as a real browser
// shows them (headless Chromium): every image loads, the tables are there,
// nothing is cut off, the record list links to the page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>

#include "harness.h"
#include "learners.h"

namespace
{

// A page of the test that loads `target` in a frame and, once everything
// has loaded, writes what it found into its own body: one line per image
// ("img <src> <loaded> <width>"), per table ("table <rows>"), per link
// ("a <href>"), and "overflow" when anything lies outside the frame's width.
const char *const PROBE = R"(<!DOCTYPE html>
<html><body>
<iframe id="f" src="TARGET" style="width:1100px;height:6000px;border:0"></iframe>
<pre id="out"></pre>
<script>
window.addEventListener('load', function () {
  var d = document.getElementById('f').contentDocument, out = [];
  if (!d) { document.getElementById('out').textContent = 'no access'; return; }
  var width = d.documentElement.clientWidth;
  d.querySelectorAll('img').forEach(function (i) {
    var r = i.getBoundingClientRect();
    out.push('img ' + i.getAttribute('src') + ' ' + (i.complete && i.naturalWidth > 0) + ' ' +
             Math.round(r.width));
    if (r.left < 0 || r.right > width) out.push('overflow img ' + i.getAttribute('src'));
  });
  d.querySelectorAll('table').forEach(function (t) {
    var r = t.getBoundingClientRect();
    out.push('table ' + t.rows.length);
    if (r.left < 0 || r.right > width) out.push('overflow table');
  });
  d.querySelectorAll('a').forEach(function (a) { out.push('a ' + a.getAttribute('href')); });
  if (d.documentElement.scrollWidth > width) out.push('overflow page');
  document.getElementById('out').textContent = out.join('\n');
});
</script>
</body></html>
)";

// What the probe found for the page `rel` of the installation.
std::string probe(const Install &inst, const std::string &rel)
{
    const std::filesystem::path page = inst.root + "/" + rel;
    const std::string probe_file = (page.parent_path() / "probe.htm").string();
    std::string html = PROBE;
    html.replace(html.find("TARGET"), 6, page.filename().string());
    inst.write(std::filesystem::relative(probe_file, inst.root).string(), html);
    std::vector<std::string> argv = {chromium_program(),
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--allow-file-access-from-files", // the probe reads its frame
                                     "--user-data-dir=" + inst.home + "/chromium",
                                     "--virtual-time-budget=10000",
                                     "--dump-dom",
                                     "file://" + probe_file};
    if (geteuid() == 0) argv.insert(argv.begin() + 2, "--no-sandbox");
    RunResult r = inst.run_argv(argv, "");
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t at = r.out.find("<pre id=\"out\">"), end = r.out.find("</pre>");
    if (at == std::string::npos || end == std::string::npos) return "";
    return r.out.substr(at + 14, end - at - 14);
}

TEST(Browser, SummaryPageWithItsGraphsAndTheRecordList)
{
    if (chromium_program().empty()) GTEST_SKIP() << "Chromium is not installed: no browser test";
    Install inst;
    learners::grade5_reports_learner(inst);
    for (const char *c : {"k", "w", "m"}) {
        RunResult r = inst.run("", {"taro", "d", c});
        ASSERT_EQ(r.status, 0) << c << "\n" << r.out << r.err;
    }
    ASSERT_EQ(inst.run("", {"#"}).status, 0);

    const std::string page = probe(inst, "dat/taro/taro_5_2401.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find("overflow"), std::string::npos) << page;
    EXPECT_NE(page.find("table 10\n"), std::string::npos) << page; // the head and nine rows
    // the sum graph and each category's trend graph and histogram, all loaded
    for (const char *svg : {"5_sum.svg", "5m_henka.svg", "5m_hist.svg", "5k_henka.svg",
                            "5k_hist.svg", "5w_henka.svg", "5w_hist.svg"}) {
        const std::regex loaded("img " + std::string(svg) + " true ([0-9]+)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(page, m, loaded)) << svg << "\n" << page;
        EXPECT_GE(std::stoi(m[1].str()), 1000) << svg; // shown whole, at its own size
        const std::string text = inst.read("dat/taro/" + std::string(svg));
        EXPECT_NE(text.find("お名前:taro"), std::string::npos) << svg; // the same texts
    }

    const std::string list = probe(inst, "dat/rec_list.htm");
    EXPECT_EQ(list.find("overflow"), std::string::npos) << list;
    EXPECT_NE(list.find("table 2\n"), std::string::npos) << list;
    EXPECT_NE(list.find("a taro/taro_5_2401.htm"), std::string::npos) << list;
}

} // namespace
