/*
** The sheet's code: its text, its reading, its check value, and the sheet
** drawn from it.
*/
#include "paper/sheet_code.h"

#include <cstdio>
#include <cstring>

#include "exam/sheet.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "settings/exam_table.h"

// Goes from a sheet to its short code and back. build_sheet reads the rules and conditions, draws
// the problems from the seed, then lets sheet_check hash them into two characters. sheet_of_code
// parses typed text, builds the sheet again and compares the new check with the typed one. The
// order and separators of the hashed text, and the alphabet below, are part of each printed code:
// changing them makes codes already on paper fail the comparison.
const char *const CHECK_ALPHABET = "23456789ABCDEFGHJKMNPQRSTVWXYZ";

// Must equal the length of CHECK_ALPHABET, because remainders by it are used as indexes into that
// string.
static const int CHECK_BASE = 30;

std::string format_sheet_code(const SheetCode &code)
{
    char text[64];
    // The seed is padded to four digits because the parser accepts no fewer: seed 42 is written
    // "0042".
    std::snprintf(text, sizeof text, "%d-%04d-%s", code.kyuu, code.seed, code.check.c_str());
    return text;
}

/* The full-width letters and the hyphens a person may type, each with the
** ASCII character it stands for; the literals are in the program's own
** encoding, as the typed text is. */
static const struct {
    const char *wide;
    char ascii;
} WIDE_FORMS[] = {
    {"Ａ", 'A'}, {"Ｂ", 'B'}, {"Ｃ", 'C'}, {"Ｄ", 'D'}, {"Ｅ", 'E'}, {"Ｆ", 'F'}, {"Ｇ", 'G'},
    {"Ｈ", 'H'}, {"Ｉ", 'I'}, {"Ｊ", 'J'}, {"Ｋ", 'K'}, {"Ｌ", 'L'}, {"Ｍ", 'M'}, {"Ｎ", 'N'},
    {"Ｏ", 'O'}, {"Ｐ", 'P'}, {"Ｑ", 'Q'}, {"Ｒ", 'R'}, {"Ｓ", 'S'}, {"Ｔ", 'T'}, {"Ｕ", 'U'},
    {"Ｖ", 'V'}, {"Ｗ", 'W'}, {"Ｘ", 'X'}, {"Ｙ", 'Y'}, {"Ｚ", 'Z'}, {"ａ", 'a'}, {"ｂ", 'b'},
    {"ｃ", 'c'}, {"ｄ", 'd'}, {"ｅ", 'e'}, {"ｆ", 'f'}, {"ｇ", 'g'}, {"ｈ", 'h'}, {"ｉ", 'i'},
    {"ｊ", 'j'}, {"ｋ", 'k'}, {"ｌ", 'l'}, {"ｍ", 'm'}, {"ｎ", 'n'}, {"ｏ", 'o'}, {"ｐ", 'p'},
    {"ｑ", 'q'}, {"ｒ", 'r'}, {"ｓ", 's'}, {"ｔ", 't'}, {"ｕ", 'u'}, {"ｖ", 'v'}, {"ｗ", 'w'},
    {"ｘ", 'x'}, {"ｙ", 'y'}, {"ｚ", 'z'}, {"ー", '-'}, {"‐", '-'},
};

/* A code is short: anything longer is no code, and is not looked at further. */
static const size_t TYPED_LIMIT = 64;

/* `typed` with the wide forms in ASCII and the letters in upper case; a
** character that is not ASCII stays whole, so that the reading fails on it. */
static std::string fold_code_text(const std::string &typed)
{
    // WIDE_FORMS lists no digits, so full-width digits can become ASCII only through this call.
    const std::string s = plat_fold_full_width(typed);
    std::string out;
    for (size_t k = 0; k < s.size();) {
        bool wide = false;
        for (const auto &form : WIDE_FORMS) {
            const size_t n = std::strlen(form.wide);
            if (s.compare(k, n, form.wide) == 0) {
                out += form.ascii;
                k += n;
                wide = true;
                break;
            }
        }
        // k has already moved past the wide form, so the plain copy below must be skipped.
        if (wide) continue;
        // Copying whole characters keeps the next comparison on a character boundary; in an
        // encoding such as Shift_JIS, a trailing byte can look like an ASCII letter.
        const size_t n = plat_char_len(s, k);
        out += s.substr(k, n);
        k += n;
    }
    for (char &ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// Accepts any char value, including the negative ones that non-ASCII bytes may have, for which
// std::isdigit is undefined.
static bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool parse_sheet_code(const std::string &typed, SheetCode *out)
{
    if (typed.size() > TYPED_LIMIT) return false;
    const std::string s = fold_code_text(typed);
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = s.find_last_not_of(" \t");
    const std::string code = s.substr(first, last - first + 1);

    size_t k = 0;
    // Reads at most two digits, so a third one fails the hyphen test that follows. Values such as
    // 0 or 10 pass here and are refused later by build_sheet.
    int kyuu = 0;
    while (k < code.size() && k < 2 && is_digit(code[k])) kyuu = kyuu * 10 + (code[k++] - '0');
    if (k == 0 || k >= code.size() || code[k] != '-') return false;
    k++;
    int seed = 0;
    // Exactly four digits are needed, which also keeps the seed within SHEET_SEED_MAX. "5-42-K7"
    // fails on the third turn, where a hyphen stands in place of a digit.
    for (int n = 0; n < 4; n++, k++) {
        if (k >= code.size() || !is_digit(code[k])) return false;
        seed = seed * 10 + (code[k] - '0');
    }
    if (k >= code.size() || code[k] != '-') return false;
    k++;
    // The exact length rejects anything after the check.
    if (code.size() != k + 2) return false;
    // strchr also finds the string's terminating zero, so a zero byte in the text has to be
    // excluded first.
    for (size_t j = k; j < code.size(); j++)
        if (code[j] == '\0' || !std::strchr(CHECK_ALPHABET, code[j])) return false;
    // The result is written only after every test has passed, so a refused text leaves *out as it
    // was.
    out->kyuu = kyuu;
    out->seed = seed;
    out->check = code.substr(k);
    return true;
}

/* 32-bit FNV-1a, folded over the text given piece by piece. */
struct Fnv1a {
    std::uint32_t h = 2166136261u;
    void add(const std::string &text)
    {
        // The bytes are taken as unsigned; with a signed char, values from 0x80 up would be
        // sign-extended and the hash would differ between platforms.
        for (unsigned char ch : text) {
            h ^= ch;
            h *= 16777619u;
        }
    }
    // The closing character keeps neighbouring numbers apart: without it, 1 followed by 23 would
    // hash the same as 12 followed by 3.
    void add(long long v, char after)
    {
        add(std::to_string(v));
        add(std::string(1, after));
    }
};

std::string sheet_check(const Sheet &sh)
{
    Fnv1a f;
    f.add(sh.rules.kyuu, sh.anzan ? 'a' : 'g');
    for (const ExamPart &part : sh.rules.parts) {
        f.add(std::string(1, part.category));
        f.add(part.count, '|');
    }
    for (const SheetItem &item : sh.items) {
        const Problem &p = item.p;
        f.add(p.kou_num, ':');
        // Terms and operators alternate, and the last term ends with a semicolon: 12 and 3 give
        // "2:12 ", the operator's number, then " 3;". KOU_MAX bounds the reading of the arrays.
        for (int k = 0; k < p.kou_num && k < KOU_MAX; k++) {
            f.add(p.kou[k], k + 1 < p.kou_num ? ' ' : ';');
            if (k + 1 < p.kou_num) f.add(p.enzan[k], ' ');
        }
        if (p.has_rule) { /* where the decimal points of grade 3 stand */
            f.add(p.rule.exp1, ',');
            f.add(p.rule.exp2, ',');
            f.add(p.rule.exp_ans, ',');
            f.add(p.rule.dividend_first, ';');
        }
    }
    // The upper half of the hash is mixed into the lower before reducing it to 0..899. For
    // example, 65 gives indexes 2 and 5, written "47".
    const std::uint32_t v = (f.h ^ (f.h >> 16)) % (CHECK_BASE * CHECK_BASE);
    return std::string(1, CHECK_ALPHABET[v / CHECK_BASE]) + CHECK_ALPHABET[v % CHECK_BASE];
}

SheetBuild build_sheet(int kyuu, int seed, Sheet *sh, SheetCode *code)
{
    code->kyuu = kyuu;
    code->seed = seed;
    // Cleared first, so that a failed build leaves the grade and seed but no stale check.
    code->check.clear();
    if (kyuu < 1 || kyuu > 9) return SHEET_NO_EXAM;
    if (read_exam_rules(EXAM_TABLE_FILE, kyuu, &sh->rules) != 0) return SHEET_TABLE_FAULT;
    const SheetConditions read = read_sheet_conditions(sh);
    if (read == SHEET_CONDITIONS_FAULT) return SHEET_GRADE_FAULT;
    if (read == SHEET_CONDITIONS_UNDRILLABLE) return SHEET_UNDRILLABLE;
    // Drawing needs the rules and conditions read above, and the check can be computed only from
    // the drawn problems.
    if (draw_sheet(sh, static_cast<std::uint32_t>(seed)) != 0) return SHEET_DRAW_FAULT;
    code->check = sheet_check(*sh);
    return SHEET_BUILT;
}

SheetBuild sheet_of_code(const std::string &typed, Sheet *sh, SheetCode *code)
{
    SheetCode read;
    if (!parse_sheet_code(typed, &read)) return SHEET_NOT_A_CODE;
    *code = read;
    // A separate code receives the new check, because build_sheet would otherwise overwrite the
    // typed one before the comparison. When they differ, *sh still holds the newly drawn problems.
    SheetCode drawn;
    const SheetBuild b = build_sheet(read.kyuu, read.seed, sh, &drawn);
    if (b != SHEET_BUILT) return b;
    return drawn.check == read.check ? SHEET_BUILT : SHEET_CHECK_DIFFERS;
}

void print_sheet_refusal(SheetBuild why, const std::string &typed, const SheetCode &code)
{
    // Only the first case prints `typed`, since sheet_of_code sets no code when the parsing fails.
    switch (why) {
    case SHEET_NOT_A_CODE:
        std::printf("\"%s\"は試験用紙のコードではありません。\n"
                    "コードは用紙の右上に\"5-1234-K7\"のように印刷されています"
                    "(級、4桁の数字、英数字2文字)。\n\n",
                    typed.c_str());
        return;
    case SHEET_NO_EXAM:
        std::printf("コード\"%s\"の%d級には試験がありません。試験があるのは9級から1級です。\n\n",
                    format_sheet_code(code).c_str(), code.kyuu);
        return;
    case SHEET_CHECK_DIFFERS:
        std::printf("コード\"%s\"の用紙は、今の設定では同じ問題になりません。\n"
                    "用紙を印刷したあとで、試験の表\"%s\"か%d級の設定ファイル"
                    "(\"kyuu_conf\"フォルダの\"%dm.txt\"など)が変更されたようです。\n\n",
                    format_sheet_code(code).c_str(), EXAM_TABLE_FILE, code.kyuu, code.kyuu);
        return;
    default:
        return;
    }
}

int new_sheet_seed()
{
    const std::uint32_t t = static_cast<std::uint32_t>(plat_time_now());
    // Unsigned multiplication wraps, so seeds from neighbouring seconds do not simply count up,
    // and the ticks separate calls within one second. The remainder by 10000 gives 0..9999.
    return static_cast<int>((t * 2654435761u + plat_ticks_ms()) % (SHEET_SEED_MAX + 1u));
}
