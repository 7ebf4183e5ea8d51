/*
** The class summary of a learner and grade: its lines, their read-back and
** the rewrite of one run's part.
*/
#include "reports/class_summary.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/exam_history.h"
#include "records/line_blocks.h"
#include "records/record.h"
#include "reports/flash_section.h"
#include "reports/legend.h"
#include "reports/summary.h"
#include "settings/conditions.h"
#include "settings/values.h"

// Turns a ClassSummary into "key:value" lines and back, and rewrites chosen parts of a summary
// file while the lines of its other parts are carried over as text. The class_..._part functions
// fill a fresh ClassSummary from status files, records and sitting histories; the class_after_...
// functions go on to store theirs through update_class_summary. Both the reader and the rewrite
// ask part_of which part a line belongs to, so a new key needs an entry there as well as in
// part_text and read_line_into. The three category letters give the index order shared by the
// category arrays, the targets and the legend values.
static const char CATEGORIES[3] = {'m', 'k', 'w'};
static constexpr std::int32_t DAY_SECONDS = 86400;
static constexpr int WEEK_DAYS = 7;
/* Largest count, time and day a line may hold: far beyond any real one,
** well inside the types that keep them. */
static constexpr long long COUNT_MAX = 1000000000LL;
static constexpr double TIME_MAX = 10000000.0;

// An empty folder gives a path relative to the working directory, such as
// recdat/<name>_5_class.txt for grade 5; otherwise the same path is put below the folder.
std::string class_summary_path(const std::string &folder, const std::string &name, int kyuu)
{
    const std::string file = "recdat" PLAT_SEP + name + "_" + std::to_string(kyuu) + "_class.txt";
    return folder.empty() ? file : folder + PLAT_SEP + file;
}

/* ---- Writing ---- */

static void add_line(std::string *text, const std::string &key, const std::string &value)
{
    *text += key + ":" + value + "\n";
}

static std::string number_text(const char *fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Two days come out as "9000=2 9003=1". An empty list gives an empty text, and add_categories
// still writes the days line with nothing after its colon.
static std::string days_text(const std::vector<ClassDay> &days)
{
    std::string text;
    for (const ClassDay &d : days) {
        if (!text.empty()) text += ' ';
        text += std::to_string(d.day) + "=" + std::to_string(d.count);
    }
    return text;
}

/* The lines of the categories of one grade, their keys after `prefix`. */
static void add_categories(std::string *text, const std::string &prefix, const ClassCategory cat[3])
{
    for (int i = 0; i < 3; i++) {
        const std::string key = prefix + CATEGORIES[i] + "_";
        const ClassCategory &c = cat[i];
        // A category without practice writes no figures, since their zeros would read back as real
        // results. Its target is tested apart, so a goal can stand in the file before the first
        // drill.
        if (c.present) {
            add_line(text, key + "total", std::to_string(c.total));
            add_line(text, key + "days", days_text(c.days));
            add_line(text, key + "latest", number_text("%.1f", c.latest));
            add_line(text, key + "best", number_text("%.1f", c.best));
        }
        if (c.has_target) add_line(text, key + "target", number_text("%.1f", c.target));
    }
}

static void add_exam(std::string *text, const std::string &prefix, const ClassExam &e)
{
    // An exam without sittings leaves no lines. When such a part is rewritten, the lines it had in
    // the file before therefore disappear.
    if (e.count == 0) return;
    add_line(text, prefix + "count", std::to_string(e.count));
    add_line(text, prefix + "latest", std::to_string(e.latest));
    add_line(text, prefix + "best", std::to_string(e.best));
    add_line(text, prefix + "recent", std::to_string(e.recent));
    add_line(text, prefix + "passes", std::to_string(e.passes));
}

/* The lines of one part, "" when `s` holds nothing of it. */
static std::string part_text(const ClassSummary &s, ClassPart part)
{
    std::string text;
    switch (part) {
    case ClassPart::drill:
        // Zero stands for no practice yet. The reader takes this value from 1 upwards, so writing
        // a 0 here would make the whole file count as damaged.
        if (s.last != 0) add_line(&text, "last", std::to_string(s.last));
        add_categories(&text, "", s.cat);
        // The flag is needed because 0.00 is a real trend, neither faster nor slower, and so
        // cannot mark a missing one.
        if (s.has_trend) add_line(&text, "trend", number_text("%.2f", s.trend));
        // A negative value means that there is no probability; 0 is a valid one and is written.
        // read_line_into accepts 0 to 1.
        if (s.pass >= 0) add_line(&text, "pass", number_text("%.6f", s.pass));
        break;
    case ClassPart::exam:
        add_exam(&text, "exam_", s.exam);
        break;
    case ClassPart::anzan:
        // Without a grade the whole part is dropped, whatever the other anzan fields hold.
        if (s.anzan_kyuu == 0) break;
        add_line(&text, "anzan_kyuu", std::to_string(s.anzan_kyuu));
        if (s.anzan_last != 0) add_line(&text, "anzan_last", std::to_string(s.anzan_last));
        add_categories(&text, "anzan_", s.anzan);
        if (s.anzan_pass >= 0) add_line(&text, "anzan_pass", number_text("%.6f", s.anzan_pass));
        break;
    case ClassPart::anzan_exam:
        add_exam(&text, "aexam_", s.anzan_exam);
        break;
    case ClassPart::flash:
        if (s.flash_level > 0) add_line(&text, "flash_level", std::to_string(s.flash_level));
        break;
    case ClassPart::paper:
        add_exam(&text, "paper_", s.paper);
        break;
    }
    return text;
}

// The order of the parts in the file. The number of entries also sizes the array of kept lines in
// update_class_summary, so a part added to the enum must be added here too.
static const ClassPart PARTS[] = {ClassPart::drill,      ClassPart::exam,  ClassPart::anzan,
                                  ClassPart::anzan_exam, ClassPart::flash, ClassPart::paper};

std::string format_class_summary(const ClassSummary &s)
{
    std::string text;
    add_line(&text, "name", s.name);
    add_line(&text, "kyuu", std::to_string(s.kyuu));
    for (ClassPart p : PARTS) text += part_text(s, p);
    // The closing line lets the reader tell a complete file from one cut short: without it
    // read_class_summary returns false.
    add_line(&text, "end", "");
    return text;
}

/* ---- Reading ---- */

/* The part a key belongs to; false for the name, the grade, the end and
** keys of no part. The longer prefixes first. */
static bool part_of(const std::string &key, ClassPart *part)
{
    // Prefixes are compared at the start of the key, so "anzan_last" goes to the anzan part and
    // not to "last". A key that merely begins like a known one, say "passage", is claimed too;
    // read_line_into then refuses it and the file no longer counts as whole, whereas a key
    // matching no prefix is passed over.
    static const struct {
        const char *prefix;
        ClassPart part;
    } PREFIXES[] = {
        {"aexam_", ClassPart::anzan_exam}, {"anzan_", ClassPart::anzan}, {"exam_", ClassPart::exam},
        {"flash_", ClassPart::flash},      {"paper_", ClassPart::paper}, {"m_", ClassPart::drill},
        {"k_", ClassPart::drill},          {"w_", ClassPart::drill},     {"last", ClassPart::drill},
        {"trend", ClassPart::drill},       {"pass", ClassPart::drill}};
    for (const auto &p : PREFIXES)
        if (key.compare(0, std::string(p.prefix).size(), p.prefix) == 0) {
            *part = p.part;
            return true;
        }
    return false;
}

/* A whole value that is a whole number within [lo, hi]. */
static bool whole_number(const std::string &v, long long lo, long long hi, long long *out)
{
    // The character test comes first because strtoll would also take leading blanks and a plus
    // sign. A misplaced minus passes this test but stops the conversion early, so "5-3" and "-"
    // fail at the check of *end below.
    if (v.empty() || v.size() > 20 || v.find_first_not_of("-0123456789") != std::string::npos)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number. Twenty digits can overflow a long long.
    errno = 0;
    char *end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < lo || n > hi) return false;
    *out = n;
    return true;
}

/* A whole value that is a decimal number within [lo, hi] ("-1.5", "170.0"). */
static bool decimal_number(const std::string &v, double lo, double hi, double *out)
{
    // Keeps out the forms strtod would accept besides plain decimals: exponents, hexadecimal,
    // "inf" and "nan". "1.2.3" passes here, but the conversion stops at the second point and the
    // check of *end refuses it.
    if (v.empty() || v.size() > 32 || v.find_first_not_of("-.0123456789") != std::string::npos)
        return false;
    char *end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (*end != '\0' || !std::isfinite(d) || d < lo || d > hi) return false;
    *out = d;
    return true;
}

/* "<day>=<count> ..." with the days ascending. */
static bool read_days(const std::string &v, std::vector<ClassDay> *days)
{
    // A repeated days line replaces the earlier one instead of adding to it. On a false return the
    // days before the bad word stay in the list.
    days->clear();
    for (const std::string &w : split_words(v)) {
        const size_t eq = w.find('=');
        long long day, count;
        // Splits at the first equals sign; in "9000=2=3" the count would be "2=3", which is no
        // whole number. A count must be at least 1, as a day without practice is simply not
        // listed.
        if (eq == std::string::npos || !whole_number(w.substr(0, eq), 0, COUNT_MAX, &day) ||
            !whole_number(w.substr(eq + 1), 1, COUNT_MAX, &count))
            return false;
        // A day that repeats or goes back is refused: "9003=1 9000=2" fails at its second word.
        // week_days relies on this order when it takes the last entry as the latest day.
        if (!days->empty() && day <= days->back().day) return false;
        days->push_back({static_cast<int>(day), static_cast<int>(count)});
    }
    return true;
}

/* One line of a category of `cat` (its key after the prefix: "m_total").
** Returns false when the key names none or its value is none. */
static bool read_category_line(const std::string &key, const std::string &v, ClassCategory cat[3])
{
    // The shortest form is a letter, an underscore and one more character, so key[1] and substr(2)
    // below stay within the key.
    if (key.size() < 3 || key[1] != '_') return false;
    int i = 0;
    while (i < 3 && CATEGORIES[i] != key[0]) i++;
    if (i == 3) return false;
    ClassCategory &c = cat[i];
    const std::string field = key.substr(2);
    long long n;
    double d;
    // The total line is what marks the category as present; latest, best or days without it leave
    // the category absent. A bad value matches none of the later fields either and ends at the
    // final return false.
    if (field == "total" && whole_number(v, 0, COUNT_MAX, &n)) {
        c.present = true;
        c.total = n;
        return true;
    }
    if (field == "days") return read_days(v, &c.days);
    if (field == "latest" && decimal_number(v, 0.0, TIME_MAX, &d)) {
        c.latest = static_cast<float>(d);
        return true;
    }
    if (field == "best" && decimal_number(v, 0.0, TIME_MAX, &d)) {
        c.best = static_cast<float>(d);
        return true;
    }
    if (field == "target" && decimal_number(v, 0.0, TIME_MAX, &d)) {
        c.has_target = true;
        c.target = static_cast<float>(d);
        return true;
    }
    return false;
}

static bool read_exam_key(const std::string &field, const std::string &v, ClassExam *e)
{
    long long n;
    // The limit of COUNT_MAX lies within the int range, so the cast below keeps the value. The
    // fields recent and passes have a tighter limit of 10: an 11 there falls through to the last
    // branch and is refused.
    if (!whole_number(v, 0, COUNT_MAX, &n)) return false;
    const int value = static_cast<int>(n);
    if (field == "count")
        e->count = value;
    else if (field == "latest")
        e->latest = value;
    else if (field == "best")
        e->best = value;
    else if (field == "recent" && value <= 10)
        e->recent = value;
    else if (field == "passes" && value <= 10)
        e->passes = value;
    else
        return false;
    return true;
}

/* One line "<key>:<value>" into *s; false when its value is none. */
static bool read_line_into(const std::string &key, const std::string &v, ClassSummary *s)
{
    // The exact anzan_ keys must be tested before the "anzan_" prefix, which hands the rest on as
    // a category line: "anzan_m_total" becomes "m_total" for the anzan array. What matches nothing
    // goes to read_category_line, which refuses keys that do not name one of its fields.
    long long n;
    double d;
    if (key == "kyuu") {
        if (!whole_number(v, 1, 9, &n)) return false;
        s->kyuu = static_cast<int>(n);
    } else if (key == "last" || key == "anzan_last") {
        // The upper limit is the largest 32-bit signed value, so the cast cannot change the
        // number.
        if (!whole_number(v, 1, 2147483647LL, &n)) return false;
        (key == "last" ? s->last : s->anzan_last) = static_cast<std::int32_t>(n);
    } else if (key == "trend") {
        if (!decimal_number(v, -TIME_MAX, TIME_MAX, &d)) return false;
        s->has_trend = true;
        s->trend = d;
    } else if (key == "pass" || key == "anzan_pass") {
        if (!decimal_number(v, 0.0, 1.0, &d)) return false;
        (key == "pass" ? s->pass : s->anzan_pass) = d;
    } else if (key == "anzan_kyuu") {
        if (!whole_number(v, 1, 10, &n)) return false;
        s->anzan_kyuu = static_cast<int>(n);
    } else if (key == "flash_level") {
        if (!whole_number(v, 1, FLASH_MAX_LEVEL, &n)) return false; /* flash_record.h */
        s->flash_level = static_cast<int>(n);
    } else if (key.compare(0, 5, "exam_") == 0) {
        return read_exam_key(key.substr(5), v, &s->exam);
    } else if (key.compare(0, 6, "aexam_") == 0) {
        return read_exam_key(key.substr(6), v, &s->anzan_exam);
    } else if (key.compare(0, 6, "paper_") == 0) {
        return read_exam_key(key.substr(6), v, &s->paper);
    } else if (key.compare(0, 6, "anzan_") == 0) {
        return read_category_line(key.substr(6), v, s->anzan);
    } else {
        return read_category_line(key, v, s->cat);
    }
    return true;
}

/* The lines of `text` without their line ends ("\r\n" or "\n"). */
static std::vector<std::string> text_lines(const std::string &text)
{
    std::vector<std::string> lines;
    // Text that ends in a line end gives no extra empty line, and a last line without one still
    // counts: "a\r\nb" and "a\nb\n" both give "a" and "b".
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Returns true when every line has a key before a colon, the values of known keys are valid, and a
// name, a grade and the end line are there with nothing after it. On false *s still holds what
// could be read, so the caller must look at the result before using the figures.
bool read_class_summary(const std::string &text, ClassSummary *s)
{
    *s = ClassSummary();
    bool whole = true, named = false, ended = false;
    std::vector<std::string> lines = text_lines(text);
    /* a UTF-8 byte-order mark before the first line, as an editor may save it */
    if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines[0].erase(0, 3);
    for (const std::string &line : lines) {
        const size_t colon = line.find(':');
        // An empty line also lands here and spoils the file. Since the first colon splits the
        // line, a value may itself contain colons.
        if (colon == std::string::npos || colon == 0) {
            whole = false;
            continue;
        }
        const std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        if (ended) {
            whole = false; /* lines after the end: two files run together */
            continue;
        }
        if (key == "name") {
            s->name = value;
            named = !value.empty();
            continue;
        }
        if (key == "end") {
            ended = true;
            continue;
        }
        ClassPart part;
        // The grade belongs to no part, so part_of would say false for it and it has to be let
        // through by name.
        if (key != "kyuu" && !part_of(key, &part)) continue; /* a key of a later version */
        if (!read_line_into(key, value, s)) whole = false;
    }
    return whole && named && s->kyuu != 0 && ended;
}

bool read_class_summary_file(const std::string &path, ClassSummary *s)
{
    *s = ClassSummary();
    TextFile f(path, "rb");
    std::string text;
    // Binary mode leaves carriage returns in the text, and text_lines takes them off. A file that
    // cannot be opened or read gives false and an empty summary.
    if (!f.is_open() || !f.read_rest(text)) return false;
    return read_class_summary(text, s);
}

/* ---- One run's part ---- */

/* Whether `parts` holds `p`. */
static bool has_part(const std::vector<ClassPart> &parts, ClassPart p)
{
    for (ClassPart q : parts)
        if (q == p) return true;
    return false;
}

// Rewrites the given parts from `fresh` and keeps the lines of the others as they stand, without
// checking their values. The name and the grade also come from `fresh`, so both must be set even
// when a single part changes. Returns 0, or 1 after reporting that the file could not be written.
int update_class_summary(const std::string &path, const std::vector<ClassPart> &parts,
                         const ClassSummary &fresh)
{
    std::string old;
    {
        // When there is no file yet, `old` stays empty and the new file holds just the given
        // parts. The inner block ends the life of `f` before the file is replaced below.
        TextFile f(path, "rb");
        if (f.is_open()) f.read_rest(old);
    }
    // One text for each part, indexed by the enum's value, so those values must lie below the
    // number of entries in PARTS.
    std::string kept[sizeof PARTS / sizeof PARTS[0]];
    for (const std::string &line : text_lines(old)) {
        const size_t colon = line.find(':');
        ClassPart p;
        // Leaves out lines without a colon, the parts about to be written anew, and keys of no
        // part; name, grade and end are among the latter and are written again below, so they do
        // not appear twice.
        if (colon == std::string::npos || !part_of(line.substr(0, colon), &p) || has_part(parts, p))
            continue;
        kept[static_cast<int>(p)] += line + "\n";
    }
    std::string text;
    add_line(&text, "name", fresh.name);
    add_line(&text, "kyuu", std::to_string(fresh.kyuu));
    for (ClassPart p : PARTS)
        text += has_part(parts, p) ? part_text(fresh, p) : kept[static_cast<int>(p)];
    add_line(&text, "end", "");
    int err = 0;
    if (plat_write_file_atomically(path, text, &err) != 0) {
        report_unopenable(path, plat_fault_of(err));
        return 1;
    }
    return 0;
}

// Stores one part that is the same for all the learner's grades. The first failed write ends the
// loop with 1, and files of lower grades may have been rewritten by then.
int update_learner_class_summaries(const std::string &folder, const std::string &name, int kyuu,
                                   ClassPart part, const ClassSummary &fresh)
{
    ClassSummary s = fresh;
    s.name = name;
    for (int k = 1; k <= 9; k++) {
        const std::string path = class_summary_path(folder, name, k);
        // The file of the current grade is created if need be, the others are updated only where
        // they exist, so no summaries arise for grades without one.
        if (k != kyuu && !plat_file_exists(path)) continue;
        // update_class_summary writes the grade line from this value, so it has to follow the file
        // being written.
        s.kyuu = k;
        if (update_class_summary(path, {part}, s) != 0) return 1;
    }
    return 0;
}

int class_after_exam(const std::string &folder, const std::string &name, int kyuu, int exam_kyuu,
                     bool anzan)
{
    const std::string history = folder + PLAT_SEP + exam_history_file(name, exam_kyuu, anzan);
    ClassSummary fresh;
    fresh.name = name;
    // An anzan result goes into the summaries of the learner's written grades, whereas a written
    // exam concerns just the summary of its own grade.
    if (anzan) {
        class_exam_part(history, &fresh.anzan_exam);
        return update_learner_class_summaries(folder, name, kyuu, ClassPart::anzan_exam, fresh);
    }
    // Summaries exist for grades 1 to 9, the range the reader accepts; another grade is no error
    // and writes nothing.
    if (exam_kyuu < 1 || exam_kyuu > 9) return 0;
    fresh.kyuu = exam_kyuu;
    class_exam_part(history, &fresh.exam);
    return update_class_summary(class_summary_path(folder, name, exam_kyuu), {ClassPart::exam},
                                fresh);
}

int class_after_paper(const std::string &folder, const std::string &name, int paper_kyuu)
{
    if (paper_kyuu < 1 || paper_kyuu > 9) return 0;
    ClassSummary fresh;
    fresh.name = name;
    fresh.kyuu = paper_kyuu;
    // The last argument makes read_exam_history read the file as a paper history; without it the
    // written exam form would be expected.
    class_exam_part(folder + PLAT_SEP + paper_history_file(name, paper_kyuu), &fresh.paper, true);
    return update_class_summary(class_summary_path(folder, name, paper_kyuu), {ClassPart::paper},
                                fresh);
}

int class_after_flash(const std::string &folder, const std::string &name, int kyuu)
{
    ClassSummary fresh;
    std::vector<FlashLevelStats> stats;
    long long skipped = 0;
    // With level 0 part_text writes no flash line, so a level stored earlier is removed when the
    // figures cannot be read.
    if (!read_flash_figures(folder, name, &fresh.flash_level, &stats, &skipped))
        fresh.flash_level = 0;
    return update_learner_class_summaries(folder, name, kyuu, ClassPart::flash, fresh);
}

// Days are whole days of record seconds, counted from 2000-01-01 at UTC+9. With `now` at 777900000
// today is day 9003, and days 8997 to 9003 count: seven days with today among them. Days after
// today are left out.
long long class_week_count(const ClassCategory &c, std::int32_t now)
{
    const int today = now / DAY_SECONDS;
    long long n = 0;
    for (const ClassDay &d : c.days)
        if (d.day > today - WEEK_DAYS && d.day <= today) n += d.count;
    return n;
}

/* The days of the week up to `today` from the record at `rec_file`. */
static std::vector<ClassDay> days_of_record(const std::string &rec_file, int today)
{
    std::vector<ClassDay> days;
    long long skipped = 0;
    read_form_lines(
        rec_file,
        [&](const std::string &line) {
            int t;
            // False marks the line as not of the record's form. A good line outside the week
            // returns true below, so it is passed over without being treated as garbage.
            if (!read_int_value(line, &t) || t < 0) return false;
            const int day = t / DAY_SECONDS;
            if (day <= today - WEEK_DAYS || day > today) return true;
            // Counts lines in file order and keeps the days ascending, as read_days demands. Lines
            // of days 9001, 9001, 9003 and 9002 give "9001=2 9003=1": the last one goes back in
            // time and is not counted.
            if (!days.empty() && days.back().day == day)
                days.back().count++;
            else if (days.empty() || days.back().day < day)
                days.push_back({day, 1});
            return true;
        },
        &skipped);
    return days;
}

/* The days of a category's week: those of `old`, with one practice on the
** day of `practised` when it is not 0, or those of its record when `old`
** has none; the days before the week of `now` left out. */
static std::vector<ClassDay> week_days(const ClassCategory &old, const std::string &rec_file,
                                       std::int32_t practised, std::int32_t now)
{
    const int today = now / DAY_SECONDS;
    // Without earlier figures the count comes from the record's lines alone, and `practised` is
    // not added on top. Otherwise the record is not read, and the stored days are carried on by
    // one practice.
    if (!old.present) return days_of_record(rec_file, today);
    std::vector<ClassDay> days;
    for (const ClassDay &d : old.days)
        if (d.day > today - WEEK_DAYS && d.day <= today) days.push_back(d);
    if (practised > 0) {
        const int day = practised / DAY_SECONDS;
        // The stored days are ascending, so comparing with the last entry is enough. A practice
        // dated before that entry is not counted, which keeps the order.
        if (!days.empty() && days.back().day == day)
            days.back().count++;
        else if (days.empty() || days.back().day < day)
            days.push_back({day, 1});
    }
    return days;
}

/* The categories of grade c.kyuu (written or 暗算, as c.category) from
** their status files, the week's days as week_days gives them. */
static bool grade_categories(const std::string &name, const DrillConditions &c,
                             std::int32_t practised, const ClassCategory old[3],
                             ClassCategory out[3], std::int32_t *last)
{
    // On false neither `out` nor *last is touched. `old` and `out` must be different arrays,
    // because out[i] is cleared before the days of old[i] are read.
    GradeStatus gs;
    if (!read_grade_status(name, c, T_BASE, &gs)) return false;
    *last = gs.t_latest;
    // The later of the two times ends the week, so the latest practice falls inside it even when
    // `practised` is 0.
    const std::int32_t now = practised > gs.t_latest ? practised : gs.t_latest;
    for (int i = 0; i < 3; i++) {
        out[i] = ClassCategory();
        const CategoryStatus &cs = gs.cs[i];
        if (!cs.present) continue;
        DrillConditions one = c;
        one.category = gs.anzan ? anzan_category(CATEGORIES[i]) : CATEGORIES[i];
        // Only the category just drilled gets the extra practice; the other two pass 0 to
        // week_days and merely lose days that have left the week.
        const bool this_one = one.category == c.category;
        out[i].present = true;
        out[i].total = cs.rec_line;
        out[i].latest = cs.dur;
        out[i].best = cs.dur_min;
        out[i].days = week_days(old[i], form_rec_file(one, name), this_one ? practised : 0, now);
    }
    return true;
}

bool class_drill_part(const std::string &name, const DrillConditions &c, std::int32_t practised,
                      const ClassSummary &old, ClassSummary *out)
{
    if (!grade_categories(name, c, practised, old.cat, out->cat, &out->last)) return false;
    // Set after grade_categories, which clears the category entries and would wipe the targets.
    // The order must be that of CATEGORIES.
    const float targets[3] = {c.target_sec_m, c.target_sec_k, c.target_sec_w};
    for (int i = 0; i < 3; i++) {
        // Grade 9 has no target for 'w', and for the same reason its trend below adds up just the
        // first two categories.
        out->cat[i].has_target = CATEGORIES[i] != 'w' || c.kyuu != 9;
        out->cat[i].target = targets[i];
    }
    LegendValues lv[3];
    read_legend_values(name, c.kyuu, lv);
    const int shown = c.kyuu == 9 ? 2 : 3;
    out->has_trend = true;
    out->trend = 0.0;
    // The trend is the sum of the categories' weekly changes: -1.50, -0.50 and 0.25 give -1.75. If
    // one of them is missing the flag goes false and stays so, since a partial sum would look like
    // a trend of the whole grade.
    for (int i = 0; i < shown; i++) {
        out->has_trend = out->has_trend && lv[i].present;
        out->trend += lv[i].sec_per_week;
    }
    out->pass = grade_pass_probability(PASS_HIS_NUM, name, c.kyuu);
    return true;
}

void class_anzan_part(const std::string &name, const DrillConditions &a, std::int32_t practised,
                      double pass_p, const ClassSummary &old, ClassSummary *out)
{
    out->anzan_kyuu = a.kyuu;
    out->anzan_pass = pass_p;
    // The grade and the probability are set beforehand and stay even without status files; a last
    // time of 0 then keeps the anzan_last line out of the summary.
    if (!grade_categories(name, a, practised, old.anzan, out->anzan, &out->anzan_last))
        out->anzan_last = 0;
}

void class_exam_part(const std::string &path, ClassExam *out, bool paper)
{
    *out = ClassExam();
    std::vector<ExamSitting> sittings;
    long long skipped = 0;
    // *out is already cleared here, so a history that cannot be read looks like one without
    // sittings, and add_exam writes nothing for it.
    if (read_exam_history(path, &sittings, &skipped, paper) != 0) return;
    const ExamStats st = exam_stats(sittings);
    out->count = st.count;
    out->latest = st.latest;
    out->best = st.best;
    out->recent = st.recent;
    out->passes = st.recent_passes;
}
