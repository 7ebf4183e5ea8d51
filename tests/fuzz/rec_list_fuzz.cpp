// The record list: the summary files of the learners below dat read into
// one table. The texts of the files go into the page only as text.
//
// Input: up to three summary files separated by NUL bytes, placed as
// dat/<learner>/recdat/<learner>_<grade>.mip, and after a fourth NUL byte
// more lines of the listing (paths inside dat only).
#include <set>

#include "fuzz_util.h"
#include "platform/platform.h"
#include "reports/rec_list.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

/* Every tag the list may hold. */
static bool known_tag(const std::string &tag)
{
    static const std::set<std::string> tags = {
        "<html>",
        "</html>",
        "<head>",
        "</head>",
        "<title>",
        "</title>",
        "<style type=\"text/css\">",
        "</style>",
        "<body>",
        "</body>",
        "<h3>",
        "</h3>",
        "<center>",
        "</center>",
        "<table border=2 align=center cellpadding=3 cellspacing=0>",
        "</table>",
        "<tr bgcolor=#00dddd>",
        "<tr align=center>",
        "</tr>",
        "<th>",
        "</th>",
        "<td>",
        "</td>",
        "<td align=right>",
        "<td bgcolor=#cccccc>",
        "<td bgcolor=#cceeee>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" PLAT_CHARSET "\">"};
    return tags.count(tag) != 0 || tag == "<!---->";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> parts = fuzz::split_parts(data, size, 4);
    std::string extra = parts.size() == 4 ? parts[3] : std::string();
    if (parts.size() == 4) parts.pop_back();
    fuzz::fresh_dir({"dat"});
    static const char *const files[3] = {"dat/hanako/recdat/hanako_9.mip",
                                         "dat/taro/recdat/taro_5.mip",
                                         "dat/taro/recdat/taro_7.mip"};
    for (size_t i = 0; i < parts.size(); i++) {
        std::filesystem::create_directories(std::filesystem::path(files[i]).parent_path());
        fuzz::write_file(files[i], parts[i]);
    }
    /* the listing as the run writes it, from inside dat */
    std::filesystem::current_path("dat");
    std::vector<std::string> paths;
    int err = 0;
    FUZZ_CHECK(plat_list_files(".", ".mip", paths, &err) == 0 && paths.size() == parts.size());
    std::string listing;
    for (const std::string &p : paths) listing += p + "\n";
    /* lines of a listing edited by hand, naming nothing outside dat */
    size_t extra_lines = 0;
    for (size_t at = 0, end; at < extra.size(); at = end + 1) {
        end = extra.find('\n', at);
        if (end == std::string::npos) end = extra.size();
        const std::string line = extra.substr(at, end - at);
        if ((!line.empty() && line[0] == '/') || line.find("..") != std::string::npos) continue;
        listing += line + "\n";
        extra_lines++;
    }
    fuzz::write_file("rec_list.txt", listing);
    int rc = -1;
    FUZZ_CHECK(fuzz::run_caught([&] { rc = mk_rec_list(); }) == -1);
    FUZZ_CHECK(rc == 0 || (parts.size() + extra_lines == 0 && rc == 1));
    const std::string page = fuzz::read_file("rec_list.htm");
    std::filesystem::current_path(fuzz::work_dir());
    const std::string tags = fuzz::html_skeleton(page);
    size_t rows = 0;
    for (size_t at = 0, end; at < tags.size(); at = end + 1) {
        end = tags.find('\n', at);
        const std::string tag = tags.substr(at, end - at);
        if (!known_tag(tag)) std::fprintf(stderr, "unknown tag: %s\n", tag.c_str());
        FUZZ_CHECK(known_tag(tag));
        if (tag == "<tr align=center>") rows++;
    }
    FUZZ_CHECK(rows >= parts.size() && rows <= parts.size() + extra_lines);
    return 0;
}
