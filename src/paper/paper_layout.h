/*
** The layout of a printed examination sheet on A4 paper: what stands on
** which page. The page is cut into units of fixed heights (the heading, a
** category's title, one row of 乗算 or 除算, one block of 見取算 columns, the
** key's heading, titles and rows of answers), and the units are placed page
** by page here, so that the printed pages are exactly these: a unit never
** breaks across pages; a category that would fit on a page of its own but
** not on the rest of this one begins on the next; a title stays with the
** unit after it and stands again ("つづき") where its category goes on over
** a page; the key begins on a page of its own. The page writes every unit at
** these heights.
*/
#pragma once

#include <vector>

struct Sheet;

/* Lengths are in tenths of a millimetre. */
constexpr int PAPER_MARGIN = 120;        /* the page's margin on every side */
constexpr int PAPER_PAGE_HEIGHT = 2720;  /* the height a page's units may take (273 mm printable) */
constexpr int PAPER_PAGE_WIDTH = 1860;   /* the width between the margins */
constexpr int PAPER_HEAD_HEIGHT = 420;   /* the sheet's heading: grade, time, points, boxes */
constexpr int PAPER_TITLE_HEIGHT = 100;  /* a category's title */
constexpr int PAPER_ROW_HEIGHT = 100;    /* a numbered row of 乗算 or 除算 */
constexpr int PAPER_NUMBERS_HEIGHT = 70; /* the numbers above the 見取算 columns */
constexpr int PAPER_TERM_HEIGHT = 65;    /* one term line of the 見取算 columns */
constexpr int PAPER_ANSWER_HEIGHT = 130; /* the answer row under them */
constexpr int PAPER_LABEL_WIDTH = 80;    /* the column left of them ("答") */
constexpr int PAPER_CHAR_WIDTH = 22;     /* a half-width character of the columns' font (12pt) */
constexpr int PAPER_COLUMN_PAD = 40;     /* the room a column keeps beside its numbers */
constexpr int PAPER_KEY_HEAD_HEIGHT = 250;
constexpr int PAPER_KEY_TITLE_HEIGHT = 90;
constexpr int PAPER_KEY_ROW_HEIGHT = 80;
constexpr int PAPER_KEY_COLUMNS = 5;       /* answers in one row of the key, at most */
constexpr int PAPER_KEY_LABEL_WIDTH = 140; /* the number before an answer, "(20)" */

enum PaperUnitKind {
    UNIT_HEAD,      /* the sheet's heading */
    UNIT_TITLE,     /* a category's title on the sheet */
    UNIT_ROW,       /* one problem of 乗算 or 除算 */
    UNIT_COLUMNS,   /* a block of 見取算 problems side by side */
    UNIT_KEY_HEAD,  /* the key's heading */
    UNIT_KEY_TITLE, /* a category's title in the key */
    UNIT_KEY_ROW,   /* a row of answers */
};

struct PaperUnit {
    PaperUnitKind kind = UNIT_HEAD;
    int part = -1;          /* the sheet's part, for all but the headings */
    int first = 0;          /* the first problem in it, from 0 */
    int count = 0;          /* the problems in it */
    int height = 0;         /* tenths of a millimetre */
    bool continued = false; /* a title standing again on the next page */
};

struct PaperPage {
    bool key = false; /* a page of the key */
    std::vector<PaperUnit> units;
};

/* Per part of the sheet: whether it is set as 見取算 columns, their width
** (tenths of a millimetre, the minus sign's or yen mark's place included)
** and the characters of its widest term; the answers in a row of the key
** and the width of each, from its widest written answer. */
struct PaperPart {
    bool columns = false;
    int column_width = 0;
    int chars = 0;
    int key_columns = 0;
    int key_width = 0;
};

struct PaperLayout {
    std::vector<PaperPart> parts;
    std::vector<PaperPage> pages;
};

/* The layout of the drawn sheet `sh`. */
PaperLayout lay_out_paper(const Sheet &sh);

/* The number of the page (from 1) on which problem `i` of part `part`
** stands, on the sheet or (with `key`) in the key; 0 when on none. */
int paper_page_of(const PaperLayout &layout, int part, int i, bool key);
