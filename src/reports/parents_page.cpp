/*
** The parents' monthly report as a page for one A4 sheet, and the commands
** that make it: `name h` for one learner, `# h` for every learner.
*/
#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "reports/html.h"
#include "reports/opener.h"
#include "reports/page.h"
#include "reports/parents_report.h"
#include "settings/user_settings.h"

/* The most rows of the sittings' table and of grade-0 conditions: the page
** stays one sheet however much was practised. */
static constexpr size_t SHOWN_SITTINGS = 6;
static constexpr size_t SHOWN_CONDITIONS = 6;
// Files named in the paragraph of unread lines; the ones past this limit are only counted there.
static constexpr size_t SHOWN_SKIPPED_FILES = 6;

/* Everything on the sheet is sized for A4 (210 x 297 mm, 10 and 12 mm margins). */
static const char *const STYLE =
    "@page { size: A4; margin: 10mm 12mm; }\n"
    "body { font-family: \"IPAGothic\", \"MS UI Gothic\", sans-serif; font-size: 10.5pt;"
    " margin: 0; color: #000; }\n"
    "@media screen { body { max-width: 182mm; margin: 8mm auto; } }\n"
    "h1 { font-size: 16pt; margin: 0 0 1.5mm; text-align: center; }\n"
    ".who { font-size: 11.5pt; margin: 0 0 1mm; overflow-wrap: anywhere; }\n"
    ".made { font-size: 9pt; text-align: right; margin: 0 0 2mm; }\n"
    "h2 { font-size: 12pt; margin: 2.5mm 0 1mm; padding-bottom: 0.3mm;"
    " border-bottom: 1px solid #666; }\n"
    "table { border-collapse: collapse; width: 100%; }\n"
    "th, td { border: 1px solid #888; padding: 0.4mm 1.5mm; text-align: center;"
    " white-space: nowrap; }\n"
    "th { background: #e4f1f1; font-weight: normal; }\n"
    "td.words { text-align: left; white-space: normal; }\n"
    ".met { font-size: 8.5pt; }\n"
    "p { margin: 1mm 0; }\n"
    ".note { font-size: 8.5pt; color: #333; }\n"
    ".fault { font-size: 8.5pt; color: #900; overflow-wrap: anywhere; }\n"
    ".comment { border: 1.5px solid #333; height: 42mm; }\n";

/* A drill's time in plain words: 「4分32.5秒」, under a minute 「48.2秒」. */
static std::string time_words(double sec)
{
    char text[64];
    // Written as !(sec >= 0.0) so that NaN is caught along with negative times. The upper bound
    // keeps the tenths within long long and the minutes within int.
    if (!(sec >= 0.0) || sec > 1e7) sec = 0.0;         /* times of a record a learner may edit */
    const long long tenths = std::llround(sec * 10.0); /* 359.96 s is 6 minutes, not 5'60.0 */
    // 272.5 s gives 2725 tenths, so 4 minutes and a rest of 325 tenths, shown as 「4分32.5秒」. With
    // minutes in front the seconds are padded to two digits, so 65 s reads 「1分05.0秒」.
    const int minutes = static_cast<int>(tenths / 600);
    const double rest = static_cast<double>(tenths % 600) / 10.0;
    if (minutes == 0)
        std::snprintf(text, sizeof text, "%.1f秒", rest);
    else
        std::snprintf(text, sizeof text, "%d分%04.1f秒", minutes, rest);
    return text;
}

static std::string month_words(const ReportMonth &m)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d年%d月", m.year, m.month);
    return text;
}

/* One row of the practices' table. */
static std::string category_row(const CategoryMonth &cm)
{
    std::string row = "<tr><td>" + html_escape(cm.label) + "</td>";
    // A target of 0 means that none is known; its cell then holds a dash and the best time gets no
    // remark about the target.
    const std::string target = cm.target_sec > 0 ? time_words(cm.target_sec) : "-";
    // Without practices the latest and best times have no meaning. One cell spans both columns,
    // which keeps the row at the six columns of the heading, and the return comes before either
    // time is used.
    if (cm.practices == 0)
        return row + "<td>0回</td><td colspan=\"2\">今月は練習していません</td><td>" + target +
               "</td><td class=\"words\">-</td></tr>\n";
    std::string best = time_words(cm.best_sec);
    if (cm.target_sec > 0) {
        /* in the tenths the cells show, so that the words agree with them */
        const long long short_by =
            std::llround(cm.best_sec * 10.0) - std::llround(cm.target_sec * 10.0);
        best += short_by <= 0 ? "<br><span class=\"met\">目標達成</span>"
                              : "<br><span class=\"met\">目標まであと" +
                                    time_words(static_cast<double>(short_by) / 10.0) + "</span>";
    }
    row += "<td>" + std::to_string(cm.practices) + "回</td><td>" + time_words(cm.latest_sec) +
           "</td><td>" + best + "</td><td>" + target + "</td><td class=\"words\">" +
           trend_words(cm.trend) + "</td></tr>\n";
    return row;
}

static std::string practice_section(const ParentsReport &r)
{
    std::string s = "<h2>今月の練習</h2>\n";
    // Only a learner of grade 0 or of unknown grade can get here: from grade 1 up a row is made
    // for each category of the grade, practised or not, and the table then shows the zero counts.
    if (r.written.empty() && r.anzan.empty()) {
        s += "<p>今月の練習の記録はありません。</p>\n";
        return s;
    }
    s += "<table>\n<tr><th>種目</th><th>練習回数</th><th>最近の時間</th><th>今月の最短</th>"
         "<th>目標時間</th><th>上達のようす</th></tr>\n";
    size_t shown = 0;
    // The limit applies to grade 0 alone. For other grades the || stops before shown is counted
    // up, so every category gets its row; for grade 0 the first six conditions are written and the
    // rest are told in the note below the table.
    for (const CategoryMonth &cm : r.written)
        if (r.kyuu != 0 || shown++ < SHOWN_CONDITIONS) s += category_row(cm);
    for (const CategoryMonth &cm : r.anzan) s += category_row(cm);
    s += "</table>\n";
    if (r.kyuu == 0 && r.written.size() > SHOWN_CONDITIONS)
        s += "<p class=\"note\">ほかに" + std::to_string(r.written.size() - SHOWN_CONDITIONS) +
             "通りの条件で練習しました。</p>\n";
    char note[512];
    // The limits come from the constants that trend_words tests, so the explanation follows when
    // they change. The 0.1 seconds is plain text here and a plain number there: change both
    // together.
    std::snprintf(note, sizeof note,
                  "<p class=\"note\">時間は1回の練習(全問)の時間です。上達のようすは今月の時間の"
                  "変わり方を1週間あたりにしたもので、今月%d回以上・%.0f日以上の練習で表示し、"
                  "変わり方が平均の時間の%.1f%%(0.1秒)未満なら「ほとんど変わっていません」として"
                  "います。</p>\n",
                  TREND_MIN_PRACTICES, TREND_MIN_DAYS, TREND_STEADY_PART * 100);
    return s + note;
}

/* The examinations of the report: the written one on the screen, the 暗算
** one, and the printed sheets marked with "t". */
enum SittingKind { SITTING_SCREEN, SITTING_ANZAN, SITTING_PAPER };

// The 暗算 flag is tested first, so the code of a sitting matters only for the written examination,
// where a non-empty one marks a printed sheet.
static SittingKind kind_of(const MonthSitting &ms)
{
    if (ms.anzan) return SITTING_ANZAN;
    return ms.sitting.code.empty() ? SITTING_SCREEN : SITTING_PAPER;
}

// A 暗算 sitting is named by the learner's 暗算 grade, which may differ from the written one; the
// screen and the printed sheet share the written grade and differ by the words in brackets.
static std::string exam_name(const ParentsReport &r, SittingKind kind)
{
    if (kind == SITTING_ANZAN) return "暗算" + std::to_string(r.anzan_kyuu) + "級";
    return std::to_string(r.kyuu) + (kind == SITTING_PAPER ? "級(試験用紙)" : "級");
}

/* The month's count, passes and best points of one examination, or "". */
static std::string sittings_summary(const ParentsReport &r, SittingKind kind)
{
    int count = 0, passes = 0, best = 0, total = 0;
    for (const MonthSitting &ms : r.sittings) {
        if (kind_of(ms) != kind) continue;
        // The first sitting is taken whatever its points, so that a month of zero points still
        // gets its total. The total comes from the same sitting as the best points, since the two
        // are printed as a pair; among equal points the earliest stays.
        if (count == 0 || ms.sitting.points > best)
            best = ms.sitting.points, total = ms.sitting.total;
        count++;
        passes += ms.sitting.passed;
    }
    // An empty text tells exam_section to leave this examination out of the line.
    if (count == 0) return "";
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d回 (合格%d回、最高%d点 / %d点)",
                  exam_name(r, kind).c_str(), count, passes, best, total);
    return text;
}

static std::string exam_section(const ParentsReport &r)
{
    if (r.kyuu < 1) return ""; /* grade 0 has no examination */
    std::string s = "<h2>今月の模擬試験</h2>\n";
    if (r.sittings.empty()) return s + "<p>今月は模擬試験を受けていません。</p>\n";
    std::string line;
    // One pass for each kind, in a fixed order. Kinds without a sitting are skipped before the
    // separator is added, so 、 stands only between two summaries.
    for (SittingKind kind : {SITTING_SCREEN, SITTING_PAPER, SITTING_ANZAN}) {
        const std::string one = sittings_summary(r, kind);
        if (one.empty()) continue;
        line += line.empty() ? one : "、" + one;
    }
    s += "<p>" + line + "</p>\n";
    s += "<table>\n<tr><th>日時</th><th>試験</th><th>得点</th><th>合格点</th><th>結果</th></tr>\n";
    // The sittings are sorted oldest first by read_parents_report, so the last six are the latest.
    // With 8 sittings the rows run from index 2 to 7; with six or fewer the subtraction is
    // avoided, as it would wrap around in size_t.
    const size_t from = r.sittings.size() > SHOWN_SITTINGS ? r.sittings.size() - SHOWN_SITTINGS : 0;
    for (size_t k = from; k < r.sittings.size(); k++) {
        const ExamSitting &e = r.sittings[k].sitting;
        // The same local time by which month_of chose the sitting, so the date shown falls in the
        // month of the report.
        const std::tm lt = plat_local_time(e.end_time);
        char row[512];
        std::snprintf(row, sizeof row,
                      "<tr><td>%d月%d日 %d:%02d</td><td>%s</td><td>%d点 / %d点</td><td>%d点</td>"
                      "<td>%s</td></tr>\n",
                      lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                      exam_name(r, kind_of(r.sittings[k])).c_str(), e.points, e.total, e.pass_mark,
                      e.passed ? "合格" : "不合格");
        s += row;
    }
    s += "</table>\n";
    // Said only when rows were left out; the summary above the table still counts all the sittings
    // of the month.
    if (from > 0)
        s += "<p class=\"note\">最近の" + std::to_string(SHOWN_SITTINGS) +
             "回を表にしています。</p>\n";
    return s;
}

/* The pass probabilities; shown in the report of the current month only,
** since they are those of today. */
static std::string probability_section(const ParentsReport &r)
{
    if (!r.current || r.kyuu < 1) return "";
    std::string s = "<h2>合格確率</h2>\n";
    char line[256];
    // A negative value means that no probability could be computed. Zero is a real result and is
    // printed as 0.0%.
    if (r.pass_p >= 0) {
        // The time of the examination is 20 minutes from grade 7 up in number and 30 minutes for
        // grades 1 to 6. The probability is a fraction: 0.873 is printed as 87.3%.
        std::snprintf(line, sizeof line,
                      "<p>%d級の検定(%d分)に合格する確率の目安: <b>%.1f%%</b></p>\n", r.kyuu,
                      r.kyuu >= 7 ? 20 : 30, r.pass_p * 100);
        s += line;
    } else {
        s += "<p>どの種目も続けて練習すると、練習の時間から合格確率が計算されます(まだ練習が"
             "足りません)。</p>\n";
    }
    // No line stands in for a missing 暗算 probability, since the learner may have no 暗算 grade at
    // all.
    if (r.anzan_pass_p >= 0) {
        std::snprintf(line, sizeof line,
                      "<p>暗算%d級の検定(12分)に合格する確率の目安: <b>%.1f%%</b></p>\n",
                      r.anzan_kyuu, r.anzan_pass_p * 100);
        s += line;
    }
    return s + "<p class=\"note\">合格確率は、最近30回の練習の時間を合わせたものが検定の時間"
               "に収まる確率です。</p>\n";
}

static std::string flash_section(const FlashMonth &f)
{
    // Without a readable flash record the sheet has no such heading, unlike a learner who has one
    // but did not practise this month.
    if (!f.present) return "";
    char text[512];
    // The level is told in both cases. The share is worked out from the sums of the month, 45
    // right of 60 giving 75%, and the test of f.sets keeps sessions without a set from dividing by
    // zero.
    if (f.sessions == 0)
        std::snprintf(text, sizeof text,
                      "<h2>フラッシュ暗算</h2>\n<p>現在のレベル%d。今月は練習していません。</p>\n",
                      f.level);
    else
        std::snprintf(text, sizeof text,
                      "<h2>フラッシュ暗算</h2>\n<p>現在のレベル%d。今月は%d回練習し、%lld問中%lld問"
                      "正解でした(%.0f%%)。</p>\n",
                      f.level, f.sessions, f.sets, f.right,
                      f.sets > 0 ? 100.0 * static_cast<double>(f.right) / f.sets : 0.0);
    return text;
}

/* The kinds of the month's mistakes, one line per category; said briefly
** when the learner keeps mistakes but made none this month. */
static std::string tendency_section(const ParentsReport &r)
{
    // Set as soon as one file of mistakes, written or 暗算, could be read. Without it the section is
    // left out, so that the sheet does not claim a month without mistakes.
    if (!r.mistakes_kept) return "";
    std::string s = "<h2>まちがいの傾向</h2>\n";
    if (r.tendencies.empty()) return s + "<p>今月はまちがいがありませんでした。</p>\n";
    for (const MonthTendency &t : r.tendencies) {
        // The count in brackets covers all kinds of the category, including those that the summary
        // leaves out and more_kinds counts.
        std::string line = t.summary;
        if (t.more_kinds > 0) line += "、ほか" + std::to_string(t.more_kinds) + "種類";
        s += "<p>" + html_escape(t.label) + "(今月のまちがい" + std::to_string(t.misses) +
             "回): " + html_escape(line) + "</p>\n";
    }
    return s;
}

/* What could not be read: the settings' faults one a line, then the files
** with lines that were not read, in one paragraph. */
static std::string fault_section(const ParentsReport &r)
{
    std::string s;
    for (const std::string &fault : r.faults)
        s += "<p class=\"fault\">※ " + html_escape(fault) + "</p>\n";
    // With nothing skipped the result is the settings' faults alone, or an empty string when there
    // are none either.
    if (r.skipped.empty()) return s;
    std::string files;
    // The list reads "a.txt"(2行)、"b.txt"(1行). It is escaped once, as a whole, when it is put into
    // the paragraph, because the file names contain the learner's name.
    for (size_t k = 0; k < r.skipped.size() && k < SHOWN_SKIPPED_FILES; k++)
        files += (k ? "、\"" : "\"") + r.skipped[k].file + "\"(" +
                 std::to_string(r.skipped[k].lines) + "行)";
    if (r.skipped.size() > SHOWN_SKIPPED_FILES)
        files += "、ほか" + std::to_string(r.skipped.size() - SHOWN_SKIPPED_FILES) + "ファイル";
    return s + "<p class=\"fault\">※ 次のファイルの読めなかった行は数えていません: " +
           html_escape(files) + "</p>\n";
}

// Builds the page from the figures in r alone and reads no file. A section with nothing to tell
// returns "", so the sections can be joined without any test here.
std::string parents_report_html(const ParentsReport &r)
{
    const std::string name = html_escape(r.name);
    const std::string month = month_words(r.month);
    // A negative grade is an unknown one, when the settings could not be read; 0 is a real grade
    // with conditions of the learner's own.
    std::string grade = r.kyuu < 0    ? "級: 不明"
                        : r.kyuu == 0 ? "0級(自分で決めた条件)"
                                      : std::to_string(r.kyuu) + "級";
    if (r.anzan_kyuu > 0) grade += "　暗算" + std::to_string(r.anzan_kyuu) + "級";
    const std::tm made = plat_local_time(r.made);
    char made_text[64];
    std::snprintf(made_text, sizeof made_text, "%d年%d月%d日作成", made.tm_year + 1900,
                  made.tm_mon + 1, made.tm_mday);

    std::string s = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"";
    // The browser decodes the page by this name, so it has to be the encoding in which the texts
    // of the program and the learner's name are written.
    s += PLAT_CHARSET;
    s += "\">\n<title>\"" + name + "\"さんの" + month + "の練習のご報告</title>\n<style>\n";
    s += STYLE;
    s += "</style>\n</head>\n<body>\n";
    s += "<h1>" + month + "の練習のご報告</h1>\n";
    s += "<p class=\"who\">お名前: " + name + "　" + grade + "</p>\n";
    s += "<p class=\"made\">" + std::string(made_text) + "</p>\n";
    // Stays above the figures: the closing message of make_all_parents_reports tells the reader to
    // look for these notes at the top of the report.
    s += fault_section(r);
    s += practice_section(r) + exam_section(r) + probability_section(r) + flash_section(r.flash) +
         tendency_section(r);
    // The box is empty, so its height comes only from the .comment rule of STYLE; without that it
    // would shrink to its border.
    s += "<h2>先生からのコメント</h2>\n<div class=\"comment\"></div>\n";
    s += "</body>\n</html>\n";
    return s;
}

/* Writes the report into the current folder as `file`; false after the message. */
static bool write_report(const ParentsReport &r, const std::string &file)
{
    TextFile page(file, "wb");
    // The result of close counts as well, since an error in writing may show only when the last
    // data goes out. The message then takes its reason from the same page object.
    if (page.is_open() && page.write(parents_report_html(r)) && page.close()) return true;
    report_unopenable(file, page.fault());
    return false;
}

void show_parents_report(const std::string &name, const UserSettings &us,
                         const std::vector<std::string> &args)
{
    const std::time_t now = plat_time_now();
    ReportMonth m = month_of(now);
    // Exactly one month may follow "h"; without one the current month stays. The code after this
    // relies on end_with_closing not returning, as nothing else stops a wrong month here.
    if (!args.empty() && (args.size() > 1 || !read_month_tag(args[0], &m))) {
        std::printf("\"h\"のあとには月を\"2612\"(2026年12月)のように4桁で書いてください。\n\n");
        end_with_closing(1);
    }
    // The records are named relative to the learner's folder, and the 暗算 targets are sought two
    // folders up from it, so this comes before any reading.
    if (plat_change_dir("dat" PLAT_SEP + name) != 0) {
        std::printf("Error in chdir()\n");
        std::printf("Push any key to quit.\n");
        con_wait();
        end_run(1);
    }
    ParentsReport r;
    read_parents_report(name, us, 0, m, now, &r);
    // Named by the grade in the report, so it can be formed only after read_parents_report has
    // filled it.
    const std::string file = parents_report_file(name, r.kyuu, m);
    if (!write_report(r, file)) end_with_closing(1);
    if (open_report_page(file, "保護者の方への報告のページ")) end_with_closing(0);
    end_run(0);
}

/* The learners below dat of the current folder: every folder dat/<name>
** that holds the settings file <name>.txt, in the order of their paths. */
static std::vector<std::string> learner_names()
{
    std::vector<std::string> names, paths;
    int err = 0;
    if (plat_list_files("dat", ".txt", paths, &err) != 0) return names;
    const std::string dat = plat_current_dir() + PLAT_SEP "dat" PLAT_SEP;
    for (const std::string &path : paths) {
        // The listing is compared by full path, so that what remains starts with the learner's
        // folder name.
        if (path.compare(0, dat.size(), dat) != 0) continue;
        const std::string rel = path.substr(dat.size());
        /* by characters: in Shift_JIS a second byte may be the separator's */
        size_t sep = 0;
        while (sep < rel.size() && rel[sep] != PLAT_SEP[0]) sep += plat_char_len(rel, sep);
        // No separator means a file lying directly in dat, which belongs to no learner.
        if (sep >= rel.size() || sep == 0) continue;
        const std::string name = rel.substr(0, sep);
        // "taro/taro.txt" gives the name taro, while "taro/taro_head.txt" and files in deeper
        // folders do not match. One path fits each name, so no learner is listed twice.
        if (rel == name + PLAT_SEP + name + ".txt") names.push_back(name);
    }
    return names;
}

void make_all_parents_reports()
{
    const std::vector<std::string> names = learner_names();
    if (names.empty()) {
        std::printf("報告を作る学習者がいません。\n\n");
        end_with_closing(0);
    }
    // Each learner's paths start at "dat" in this folder, so the loop comes back here after every
    // report.
    const std::string top = plat_current_dir();
    // Taken once, so that all reports carry the same month and date even when the run passes
    // midnight.
    const std::time_t now = plat_time_now();
    const ReportMonth m = month_of(now);
    int failed = 0;
    std::string marked; /* the learners whose report says that something could not be read */
    for (const std::string &name : names) {
        UserSettings us;
        // Read before entering the folder, as the path is relative to the top. The fault is handed
        // on, so a learner with damaged settings still gets a report that says so.
        const int fault = peek_user_settings("dat" PLAT_SEP + name + PLAT_SEP + name + ".txt", &us);
        if (plat_change_dir("dat" PLAT_SEP + name) != 0) {
            std::printf("\"%s\"さんのフォルダに入れませんでした。\n", name.c_str());
            failed = 1;
            // The folder has not changed at this point, so the next learner can follow directly;
            // the failure is kept for the end of the run.
            continue;
        }
        ParentsReport r;
        read_parents_report(name, us, fault, m, now, &r);
        const std::string file = parents_report_file(name, r.kyuu, m);
        if (write_report(r, file))
            std::printf("%s\n", file_url(plat_current_dir() + PLAT_SEP + file).c_str());
        else
            failed = 1;
        if (!r.faults.empty() || !r.skipped.empty()) marked += (marked.empty() ? "" : "、") + name;
        // Without the way back every further "dat" path would be sought inside this learner's
        // folder, so the run ends instead of going on.
        if (plat_change_dir(top) != 0) {
            std::printf("Error in chdir()\n");
            end_with_closing(1);
        }
    }
    std::printf("\n");
    if (!marked.empty())
        std::printf("次の方の報告には、読めなかったものがあります(報告の上に書いてあります): "
                    "%s\n\n",
                    marked.c_str());
    // One failed learner is enough to pass 1, though the others were still attempted.
    end_with_closing(failed);
}
