/*
** The record list of all learners: every summary file below dat as one row
** of rec_list.htm.
*/
#include "reports/rec_list.h"

#include "reports/opener.h"

#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "reports/class_table.h"
#include "reports/flash_section.h"
#include "reports/html.h"
#include "reports/page.h"
#include "settings/anzan_grade.h"
#include "settings/values.h"

/* Writes rec_list.txt: the full path of every summary file below the current
** folder, sorted as text, one a line. Ends the run when that fails. */
static void write_listing()
{
    std::vector<std::string> paths;
    int err = 0;
    if (plat_list_files(".", ".mip", paths, &err) != 0) {
        report_start_failure(record_listing_command(), err);
        end_with_closing(1);
    }
    TextFile f("rec_list.txt", "w");
    if (f.is_open()) {
        for (const std::string &p : paths) f.write(p + "\n");
        if (f.close()) return;
    }
    report_unopenable("rec_list.txt", f.fault());
    end_run(1);
}

void show_record_list()
{
    if (plat_change_dir("dat") != 0) {
        std::printf("Error in chdir()\n");
        std::printf("Push any key to quit.\n");
        con_wait();
        end_run(1);
    }
    write_listing();
    if (mk_rec_list() != 0) end_run(0);
    std::string table;
    if (!mk_class_table(&table)) end_run(1);
    const bool wait = open_record_list();
    std::printf("\n%s", table.c_str());
    if (wait) end_with_closing(0);
    end_run(0);
}

/* Values carried from one summary file to the next: each is replaced only
** when a file holds its key. */
struct RecListValues {
    std::string name, start, latest;
    int kyuu = 0;
    float kikan = 0.0f;
    int m_time = 0, k_time = 0, w_time = 0, t_time = 0;
};

static bool begins_with(const std::string &line, const char *key, std::string *rest)
{
    std::string k = key;
    if (line.compare(0, k.size(), k) != 0) return false;
    *rest = line.substr(k.size());
    return true;
}

static void read_word(const std::string &rest, std::string *field)
{
    std::string w = first_word(rest);
    if (!w.empty()) *field = w;
}

static void read_int(const std::string &rest, int *field)
{
    int v;
    if (read_int_value(rest, &v)) *field = v;
}

/* Where the last separator of `path` stands, found by characters: a
** Shift_JIS character of a name may hold the separator's byte. */
static size_t last_sep(const std::string &path)
{
    size_t at = std::string::npos;
    for (size_t i = 0; i < path.size(); i += plat_char_len(path, i))
        if (path[i] == PLAT_SEP[0]) at = i;
    return at;
}

/* The learner's folder of the summary file `mip_path`
** (<folder>/recdat/<name>_<kyuu>.mip); "" when it is no learner's. */
static std::string learner_folder(const std::string &mip_path)
{
    const size_t file_at = last_sep(mip_path);
    if (file_at == std::string::npos) return "";
    const std::string recdat = mip_path.substr(0, file_at);
    const size_t folder_end = last_sep(recdat);
    if (folder_end == std::string::npos || recdat.compare(folder_end + 1, 7, "recdat") != 0 ||
        recdat.size() != folder_end + 7)
        return "";
    return recdat.substr(0, folder_end);
}

/* The learner's latest summary page for the summary file `mip_path`
** (<folder>/recdat/<name>_<kyuu>.mip): the newest <name>_<kyuu>_<yymm>.htm of
** <folder>, as a link from the current folder (dat); "" when there is none. */
static std::string latest_page_link(const std::string &mip_path)
{
    const std::string folder = learner_folder(mip_path);
    if (folder.empty()) return ""; /* not a learner's summary file */
    const size_t file_at = last_sep(mip_path);
    const std::string stem = mip_path.substr(file_at + 1, mip_path.size() - file_at - 5) + "_";
    std::vector<std::string> pages;
    int err = 0;
    if (plat_list_files(folder, ".htm", pages, &err) != 0) return "";
    std::string newest;
    for (const std::string &p : pages) {
        const size_t at = last_sep(p);
        if (at == std::string::npos || p.compare(0, at, folder) != 0)
            continue; /* not in a subfolder */
        const std::string file = p.substr(at + 1);
        const bool named = file.size() == stem.size() + 8 &&
                           file.compare(0, stem.size(), stem) == 0 &&
                           file.find_first_not_of("0123456789", stem.size()) == stem.size() + 4;
        if (named && file > newest) newest = file; /* yymm: later months sort later */
    }
    if (newest.empty()) return "";
    return folder.substr(last_sep(folder) + 1) + "/" + newest;
}

/* The 暗算 grade of the learner of the summary file `mip_path`, from
** <folder>/<name>_anzan.txt of the learner's folder; 0 when there is none. */
static int row_anzan_kyuu(const std::string &mip_path)
{
    const std::string folder = learner_folder(mip_path);
    if (folder.empty()) return 0;
    const std::string name = folder.substr(last_sep(folder) + 1);
    return peek_anzan_grade(folder + PLAT_SEP + name + "_anzan.txt");
}

/* The column of 暗算 grades, only when some learner of the list has one. */
struct AnzanColumn {
    bool shown = false;
    int kyuu = 0; /* the row's learner's, 0 for none */
};

/* Writes the cells of one summary file in the order of its lines; the name
** links to `page` when there is one, and the 暗算 grade follows the grade
** when the column is shown. */
static void write_row_cells(FILE *out, TextFile &mip, RecListValues *v, const std::string &page,
                            const AnzanColumn &anzan)
{
    std::string line, rest;
    while (mip.read_line(line)) {
        if (begins_with(line, "name:", &rest)) {
            read_word(rest, &v->name);
            if (page.empty())
                std::fprintf(out, "\t<td>%s</td>\n", html_escape(v->name).c_str());
            else
                std::fprintf(out, "\t<td><a href=\"%s\">%s</a></td>\n",
                             html_escape(html_link(page)).c_str(), html_escape(v->name).c_str());
        }
        if (begins_with(line, "kyuu:", &rest)) {
            read_int(rest, &v->kyuu);
            std::fprintf(out, "\t<td>%d</td>\n", v->kyuu);
            if (anzan.shown && anzan.kyuu)
                std::fprintf(out, "\t<td>%d</td>\n", anzan.kyuu);
            else if (anzan.shown)
                std::fprintf(out, "%s", CELL_GREY);
        }
        if (begins_with(line, "start:", &rest)) {
            read_word(rest, &v->start);
            std::fprintf(out, "\t<td>%s</td>\n", html_escape(v->start).c_str());
        }
        if (begins_with(line, "latest:", &rest)) {
            read_word(rest, &v->latest);
            std::fprintf(out, "\t<td>%s</td>\n", html_escape(v->latest).c_str());
        }
        if (begins_with(line, "kikan:", &rest)) {
            float f;
            if (read_float_value(rest, &f)) v->kikan = f;
            std::fprintf(out, "\t<td align=right>%.1f日</td>\n", v->kikan);
        }
        if (begins_with(line, "m_time:", &rest)) {
            read_int(rest, &v->m_time);
            std::fprintf(out, "\t<td align=right>%d回</td>\n", v->m_time);
        }
        if (begins_with(line, "k_time:", &rest)) {
            read_int(rest, &v->k_time);
            std::fprintf(out, "\t<td align=right>%d回</td>\n", v->k_time);
        }
        if (begins_with(line, "w_time:", &rest)) {
            read_int(rest, &v->w_time);
            if (v->kyuu == 9)
                std::fprintf(out, "%s", CELL_GREY);
            else
                std::fprintf(out, "\t<td align=right>%d回</td>\n", v->w_time);
        }
        if (begins_with(line, "t_time:", &rest)) {
            read_int(rest, &v->t_time);
            std::fprintf(out, "\t<td align=right>%d回</td>\n", v->t_time);
            if (v->kikan >= 1.0)
                std::fprintf(out, "\t<td align=right>%.1f回/日</td>\n", v->t_time / v->kikan);
            else
                std::fprintf(out, "%s", CELL_BLUE);
        }
    }
}

/* The name of a grade-0 learner below the current folder (dat), whose
** settings file <name>/<name>.txt says grade 0; "" when there is none. */
static std::string grade0_learner()
{
    std::vector<std::string> paths;
    int err = 0;
    if (plat_list_files(".", ".txt", paths, &err) != 0) return "";
    const std::string dat = plat_current_dir() + PLAT_SEP;
    for (const std::string &p : paths) {
        if (p.compare(0, dat.size(), dat) != 0) continue;
        const std::string rel = p.substr(dat.size()); /* <name>/<name>.txt */
        const size_t sep = rel.find(PLAT_SEP[0]);
        if (sep == std::string::npos ||
            rel.compare(sep + 1, std::string::npos, rel.substr(0, sep) + ".txt") != 0)
            continue;
        TextFile settings(p, "r");
        std::string line;
        int kyuu;
        if (settings.is_open() && settings.read_line(line) && read_int_value(line, &kyuu) &&
            kyuu == 0)
            return rel.substr(0, sep);
    }
    return "";
}

/* The flash level of the learner of a summary file, 0 without a flash record. */
static int flash_level_of(const std::string &mip_path)
{
    const std::string folder = learner_folder(mip_path);
    if (folder.empty()) return 0;
    const std::string name = folder.substr(last_sep(folder) + 1);
    int level = 0;
    std::vector<FlashLevelStats> stats;
    long long skipped = 0;
    return read_flash_figures(folder, name, &level, &stats, &skipped) ? level : 0;
}

static void write_list_head(FILE *out, bool anzan_column, bool flash_column)
{
    std::fprintf(out, "<html>\n<head>\n");
    std::fprintf(out, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n",
                 PLAT_CHARSET);
    std::fprintf(out, "<title>練習記録一覧</title>\n");
    std::fprintf(out, "<style type=\"text/css\">\n");
    std::fprintf(out, "<!--\n");
    std::fprintf(out, "BODY, TH, TD { font-family: \"MS UI Gothic\"; font-size: 10pt;}\n");
    std::fprintf(out, "-->\n");
    std::fprintf(out, "</style>\n");
    std::fprintf(out, "</head>\n\n");
    std::fprintf(out, "<body>\n");
    std::fprintf(out, "<h3><center>練習記録一覧</center></h3>\n\n");
    std::fprintf(out, "<table border=2 align=center cellpadding=3 cellspacing=0>\n");
    std::fprintf(out, "<tr bgcolor=#00dddd>\n");
    static const char *const HEADERS[] = {"名前",     "級",     "開始日", "最新日", "期間",
                                          "見取回数", "掛回数", "割回数", "総回数", "頻度"};
    for (const char *h : HEADERS) {
        std::fprintf(out, "\t<th>%s</th>\n", h);
        if (anzan_column && h == HEADERS[1]) std::fprintf(out, "\t<th>暗算の級</th>\n");
    }
    if (flash_column) std::fprintf(out, "\t<th>フラッシュ暗算</th>\n");
    std::fprintf(out, "</tr>\n");
}

int mk_rec_list()
{
    TextFile list("rec_list.txt", "r");
    if (!list.is_open()) {
        std::printf("\"dat" PLAT_SEP "rec_list.txt\"がありません。\n\n");
        std::printf("プログラムを終了します。\n");
        std::printf("終了するにはEnterキーを押してください。");
        con_wait();
        return 1;
    }
    TextFile htm("rec_list.htm", "w");
    if (!htm.is_open()) {
        report_unopenable("rec_list.htm", htm.fault());
        return 1;
    }
    FILE *out = htm.fp();
    std::vector<std::string> paths;
    std::vector<int> anzan_kyuu;
    std::vector<int> flash_level;
    std::string path;
    bool anzan_column = false, flash_column = false;
    while (list.read_line(path)) {
        if (!path.empty() && path.back() == '\n') path.pop_back();
        paths.push_back(path);
        anzan_kyuu.push_back(row_anzan_kyuu(path));
        anzan_column = anzan_column || anzan_kyuu.back() != 0;
        flash_level.push_back(flash_level_of(path));
        flash_column = flash_column || flash_level.back() > 0;
    }
    write_list_head(out, anzan_column, flash_column);

    RecListValues v;
    for (size_t i = 0; i < paths.size(); i++) {
        TextFile mip(paths[i], "r");
        if (!mip.is_open()) continue; /* gone since the listing: no row */
        std::fprintf(out, "<tr align=center>\n");
        write_row_cells(out, mip, &v, latest_page_link(paths[i]), {anzan_column, anzan_kyuu[i]});
        if (flash_level[i] > 0)
            std::fprintf(out, "\t<td>レベル%d</td>\n", flash_level[i]);
        else if (flash_column)
            std::fprintf(out, "%s", CELL_GREY);
        std::fprintf(out, "</tr>\n");
    }
    if (paths.empty()) {
        htm.discard();
        plat_remove_file("rec_list.htm");
        const std::string grade0 = grade0_learner();
        if (grade0.empty()) {
            std::printf("一度も練習していないので、練習一覧を表示できません。\n\n");
        } else { /* their practice is no row of the list */
            std::printf("9-1級で練習した方がまだいないので、練習一覧を表示できません。\n");
            std::printf("練習一覧には9-1級の練習記録が載ります。\n");
            std::printf("0級(条件詳細設定時)の練習記録は、\"%s d\"のようにお名前のあとに\"d\"を"
                        "付けると、グラフでご覧になれます。\n\n",
                        grade0.c_str());
        }
        std::printf("プログラムを終了します。\n");
        std::printf("終了するにはEnterキーを押してください。");
        con_wait();
        return 1;
    }
    std::fprintf(out, "</table>\n\n");
    std::fprintf(out, "</body>\n");
    std::fprintf(out, "</html>\n");
    if (!htm.close()) {
        report_unopenable("rec_list.htm", htm.fault());
        return 1;
    }
    return 0;
}
