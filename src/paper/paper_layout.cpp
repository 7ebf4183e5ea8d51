/*
** Placing the units of a printed sheet on its pages.
*/
#include "paper/paper_layout.h"

#include <string>

#include "drill/answer.h"
#include "drill/display.h"
#include "exam/sheet.h"
#include "platform/platform.h"

/* The characters of term k of problem p in a 見取算 column: the number as
** the drill writes it. */
static int term_chars(const DrillConditions &c, const Problem &p, int k)
{
    return static_cast<int>(grouped_text(p.kou[k], shown_term_exp(c, p, k)).size());
}

/* The characters a written answer takes, a yen mark as one. */
static int answer_chars(const DrillConditions &c, const SheetItem &item)
{
    const std::string yen = PLAT_YEN, text = written_answer_text(c, item.p, item.i);
    const bool has_yen = text.compare(0, yen.size(), yen) == 0;
    return static_cast<int>(text.size() - (has_yen ? yen.size() - 1 : 0));
}

static PaperPart part_form(const Sheet &sh, size_t part)
{
    PaperPart form;
    const DrillConditions &c = sh.conds[part];
    form.columns = c.hyouji_format == 2;
    int answer = 0;
    for (const SheetItem &item : sh.items) {
        if (item.part != static_cast<int>(part)) continue;
        if (answer_chars(c, item) > answer) answer = answer_chars(c, item);
        for (int k = 0; form.columns && k < item.p.kou_num; k++)
            if (term_chars(c, item.p, k) > form.chars) form.chars = term_chars(c, item.p, k);
    }
    form.key_width = PAPER_KEY_LABEL_WIDTH + answer * PAPER_CHAR_WIDTH + PAPER_COLUMN_PAD;
    form.key_columns = PAPER_PAGE_WIDTH / form.key_width;
    if (form.key_columns > PAPER_KEY_COLUMNS) form.key_columns = PAPER_KEY_COLUMNS;
    if (form.key_columns < 1) form.key_columns = 1;
    form.key_width = PAPER_PAGE_WIDTH / form.key_columns;
    /* the sign's or the yen mark's place, then the number */
    if (form.columns) form.column_width = (1 + form.chars) * PAPER_CHAR_WIDTH + PAPER_COLUMN_PAD;
    return form;
}

/* The most terms of a problem of part `part` from problem `first` on, `count` of them. */
static int most_terms(const Sheet &sh, int part, int first, int count)
{
    int most = 0;
    for (const SheetItem &item : sh.items)
        if (item.part == part && item.i >= first && item.i < first + count && item.p.kou_num > most)
            most = item.p.kou_num;
    return most;
}

/* The units of the sheet and of the key, in order. */
static std::vector<PaperUnit> sheet_units(const Sheet &sh, const PaperLayout &layout, bool key)
{
    std::vector<PaperUnit> units;
    PaperUnit head;
    head.kind = key ? UNIT_KEY_HEAD : UNIT_HEAD;
    head.height = key ? PAPER_KEY_HEAD_HEIGHT : PAPER_HEAD_HEIGHT;
    units.push_back(head);
    for (size_t k = 0; k < sh.rules.parts.size(); k++) {
        const int count = sh.rules.parts[k].count;
        const int part = static_cast<int>(k);
        PaperUnit title;
        title.kind = key ? UNIT_KEY_TITLE : UNIT_TITLE;
        title.part = part;
        title.height = key ? PAPER_KEY_TITLE_HEIGHT : PAPER_TITLE_HEIGHT;
        units.push_back(title);
        int per_unit = 1;
        if (key) {
            per_unit = layout.parts[k].key_columns;
        } else if (layout.parts[k].columns) {
            const int room = PAPER_PAGE_WIDTH - PAPER_LABEL_WIDTH;
            int fit = room / layout.parts[k].column_width;
            if (fit < 1) fit = 1;
            const int blocks = (count + fit - 1) / fit;
            per_unit = (count + blocks - 1) / blocks; /* the blocks as even as they go */
        }
        for (int first = 0; first < count; first += per_unit) {
            PaperUnit u;
            u.part = part;
            u.first = first;
            u.count = first + per_unit <= count ? per_unit : count - first;
            if (key) {
                u.kind = UNIT_KEY_ROW;
                u.height = PAPER_KEY_ROW_HEIGHT;
            } else if (layout.parts[k].columns) {
                u.kind = UNIT_COLUMNS;
                u.height = PAPER_NUMBERS_HEIGHT +
                           most_terms(sh, part, first, u.count) * PAPER_TERM_HEIGHT +
                           PAPER_ANSWER_HEIGHT;
            } else {
                u.kind = UNIT_ROW;
                u.height = PAPER_ROW_HEIGHT;
            }
            units.push_back(u);
        }
    }
    return units;
}

static bool is_title(const PaperUnit &u)
{
    return u.kind == UNIT_TITLE || u.kind == UNIT_KEY_TITLE;
}

/* The height of the category that begins with the title units[k]. */
static int category_height(const std::vector<PaperUnit> &units, size_t k)
{
    int height = units[k].height;
    for (size_t j = k + 1;
         j < units.size() && units[j].part == units[k].part && !is_title(units[j]); j++)
        height += units[j].height;
    return height;
}

/* Places the units on pages of their own (the key's apart from the sheet's). */
static void place(const std::vector<PaperUnit> &units, bool key, std::vector<PaperPage> *pages)
{
    PaperPage page;
    page.key = key;
    int used = 0;
    const PaperUnit *title = nullptr; /* the title of the category being placed */
    for (size_t k = 0; k < units.size(); k++) {
        const PaperUnit &u = units[k];
        int need = u.height;
        if (is_title(u)) {
            const int whole = category_height(units, k);
            /* whole on the next page where it fits there, else from here on,
            ** its title with the unit after it */
            need = whole <= PAPER_PAGE_HEIGHT || k + 1 == units.size()
                       ? whole
                       : u.height + units[k + 1].height;
        }
        if (used > 0 && used + need > PAPER_PAGE_HEIGHT) {
            pages->push_back(page);
            page.units.clear();
            used = 0;
            if (title && !is_title(u)) {
                PaperUnit again = *title;
                again.continued = true;
                page.units.push_back(again);
                used += again.height;
            }
        }
        if (is_title(u)) title = &u;
        page.units.push_back(u);
        used += u.height;
    }
    if (!page.units.empty()) pages->push_back(page);
}

PaperLayout lay_out_paper(const Sheet &sh)
{
    PaperLayout layout;
    for (size_t k = 0; k < sh.rules.parts.size(); k++) layout.parts.push_back(part_form(sh, k));
    place(sheet_units(sh, layout, false), false, &layout.pages);
    place(sheet_units(sh, layout, true), true, &layout.pages);
    return layout;
}

int paper_page_of(const PaperLayout &layout, int part, int i, bool key)
{
    for (size_t n = 0; n < layout.pages.size(); n++) {
        if (layout.pages[n].key != key) continue;
        for (const PaperUnit &u : layout.pages[n].units) {
            if (u.part != part || is_title(u)) continue;
            if (i >= u.first && i < u.first + u.count) return static_cast<int>(n + 1);
        }
    }
    return 0;
}
