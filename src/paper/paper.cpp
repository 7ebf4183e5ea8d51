/*
** Printing an examination sheet: the sheet drawn, its page written and
** opened, its code and how to mark it told.
*/
#include "paper/paper.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "exam/sheet.h"
#include "paper/paper_layout.h"
#include "paper/paper_page.h"
#include "paper/sheet_code.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "reports/opener.h"

/* Whether `what` is a grade rather than a code: digits alone. */
static bool reads_as_grade(const std::string &what, int *kyuu)
{
    // Folding first lets a grade typed in full-width digits pass the byte tests below.
    const std::string s = plat_fold_full_width(what);
    // Three or more digits are not taken as a grade, so the caller treats them as a code. Two
    // digits pass even when no such grade exists; the caller checks the range.
    if (s.empty() || s.size() > 2) return false;
    int v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    *kyuu = v;
    return true;
}

/* The pages of the sheet and of the key, as "1-3" or "4". */
static std::string page_span(const PaperLayout &layout, bool key)
{
    // Pages are numbered from 1, so 0 can stand for none found yet. A single span is enough
    // because lay_out_paper places all the sheet's pages before the key's: three sheet pages and
    // one key page give "1-3" and "4".
    int first = 0, last = 0;
    for (size_t n = 0; n < layout.pages.size(); n++) {
        if (layout.pages[n].key != key) continue;
        if (first == 0) first = static_cast<int>(n + 1);
        last = static_cast<int>(n + 1);
    }
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

static PaperEnd refused(SheetBuild b, const std::string &what, const SheetCode &code)
{
    print_sheet_refusal(b, what, code);
    if (b == SHEET_TABLE_FAULT || b == SHEET_GRADE_FAULT) return PAPER_WAITED;
    return PAPER_REFUSED;
}

PaperEnd print_paper(const std::string &name, int kyuu, const std::string &what)
{
    Sheet sh;
    SheetCode code;
    SheetBuild b;
    int grade = kyuu;
    // An empty `what` ends the test early and leaves `grade` at the learner's own `kyuu`;
    // otherwise reads_as_grade overwrites it, so "12" arrives here as 12 and is refused by the
    // range check.
    if (what.empty() || reads_as_grade(what, &grade)) {
        if (grade < 1 || grade > 9) {
            if (grade == 0)
                std::printf(
                    "0級には試験がないので、試験用紙は作れません。\n"
                    "ほかの級の用紙は\"%s p 5-1234-K7\"のように、用紙のコードで作れます。\n\n",
                    name.empty() ? "#" : name.c_str());
            else
                std::printf("%d級の試験はありません。試験があるのは9級から1級です。\n\n", grade);
            return PAPER_REFUSED;
        }
        b = build_sheet(grade, new_sheet_seed(), &sh, &code);
    } else {
        // The code brings its own grade, so `kyuu` plays no part here, and the messages below take
        // the grade from `code` instead.
        b = sheet_of_code(what, &sh, &code);
    }
    if (b != SHEET_BUILT) return refused(b, what, code);

    const PaperLayout layout = lay_out_paper(sh);
    // The two literals are joined by the compiler before the + is applied, so the name is appended
    // to "dat" and its separator.
    const std::string folder = name.empty() ? "dat" : "dat" PLAT_SEP + name;
    const std::string file = paper_file_name(name, code);
    const std::string path = folder + PLAT_SEP + file;
    int err = 0;
    if (plat_write_file_atomically(path, paper_page_html(sh, code, layout), &err) != 0)
        end_unopenable(path, plat_fault_of(err));

    const std::string text = format_sheet_code(code);
    std::printf("%d級の試験用紙を作りました。用紙のコードは\"%s\"です。\n", code.kyuu,
                text.c_str());
    // This must come after the write: `path` is relative to the installation folder and would no
    // longer lead to the page from inside `folder`. From here on the page is reached by its bare
    // file name.
    if (plat_change_dir(folder) != 0) end_unopenable(folder);
    open_paper_page(file);
    std::printf("ブラウザの印刷で、問題(%sページ)と解答(%sページ)を印刷してください。\n",
                page_span(layout, false).c_str(), page_span(layout, true).c_str());
    // Marking writes into a learner's folder, so without a name the hint shows a placeholder to
    // fill in, whereas printing again also works with "#".
    std::printf("採点するときは\"%s t %s\"と入力してください。\n",
                name.empty() ? "お名前" : name.c_str(), text.c_str());
    std::printf("同じ用紙をもう一度作るときは\"%s p %s\"と入力してください。\n\n",
                name.empty() ? "#" : name.c_str(), text.c_str());
    return PAPER_MADE;
}
