// The name line: its split into tokens and the check that a name can be one
// folder directly inside dat.
#include <cstring>
#include <filesystem>

#include "fuzz_util.h"
#include "platform/charset.h"
#include "run/name_line.h"

static bool is_blank(char c)
{
    return std::strchr(" \t\n\r\v\f", c) != nullptr && c != '\0';
}

/* The length of a blank at `k`: a white-space byte, or the full-width space
** standing as a whole character; 0 for none. */
static size_t blank_at(const std::string &line, size_t k)
{
    if (is_blank(line[k])) return 1;
    const size_t wide = std::strlen(PLAT_WIDE_SPACE);
    return line.compare(k, wide, PLAT_WIDE_SPACE) == 0 && plat_char_len(line, k) == wide ? wide
                                                                                         : 0;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string line(reinterpret_cast<const char *>(data), size);
    NameLine nl = split_name_line(line);
    FUZZ_CHECK(nl.count >= 0 && nl.count <= 4);
    /* the tokens are the line's words in order, split at blanks; the words
    ** after the name are read with their full-width digits folded */
    size_t from = 0;
    for (int i = 0; i < nl.count; i++) {
        const std::string &t = nl.tok[i];
        FUZZ_CHECK(!t.empty());
        for (char c : t) FUZZ_CHECK(!is_blank(c));
        while (from < line.size() && blank_at(line, from) != 0) from += blank_at(line, from);
        size_t end = from;
        while (end < line.size() && blank_at(line, end) == 0) end += plat_char_len(line, end);
        if (end > line.size()) end = line.size();
        const std::string word = line.substr(from, end - from);
        FUZZ_CHECK(t == (i == 0 ? word : plat_fold_full_width(word)));
        from = end;
    }
    for (int i = nl.count; i < 4; i++) FUZZ_CHECK(nl.tok[i].empty());
    if (nl.count < 4) { /* nothing but blanks after the last token */
        for (size_t k = from; k < line.size(); k += blank_at(line, k))
            FUZZ_CHECK(blank_at(line, k) != 0);
    }

    for (const std::string &name : {line, nl.tok[0]}) {
        if (!name_is_usable(name)) continue;
        /* One folder directly inside dat: the path neither leaves dat nor
        ** names dat itself or a folder below another one. */
        FUZZ_CHECK(name.size() <= NAME_LIMIT);
        std::filesystem::path p = std::filesystem::path("dat") / name;
        std::filesystem::path n = p.lexically_normal();
        FUZZ_CHECK(n == p);
        FUZZ_CHECK(std::distance(n.begin(), n.end()) == 2);
        FUZZ_CHECK(n.parent_path() == "dat");
        for (const char *file : {"rec_list.txt", "rec_list.htm", "rec_list.vbs"})
            FUZZ_CHECK(name != file); /* the record list's own files in dat */
        for (unsigned char c : name) FUZZ_CHECK(c >= 0x20 && c != 0x7f && c != '/' && c != '\\');
    }
    return 0;
}
