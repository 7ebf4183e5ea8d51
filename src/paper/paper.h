/*
** Printing an examination sheet (`name p`, `# p 5`): the sheet of a grade
** drawn from a new seed, or that of a code again, written as its page for A4
** paper with the key, and opened in the browser.
*/
#pragma once

#include <string>

/* How making a sheet ended, for the run. */
enum PaperEnd {
    PAPER_MADE = 0,    /* the page was written and opened (or its address told) */
    PAPER_REFUSED = 1, /* no sheet: why was told */
    PAPER_WAITED = 2,  /* no sheet: a file's fault was told and Enter waited for */
};

/* Makes the sheet named by `what`: a code ("5-1234-K7") prints that sheet
** again, a grade (one or two digits) a new sheet of that grade, an empty
** `what` a new sheet of grade `kyuu` (0: refused, grade 0 has no
** examination). The page goes into the learner's folder dat/<name> (which
** exists), or into dat for a sheet without a learner (`name` empty). The
** run's folder is the installation folder; once the page is written it is
** the page's folder. */
PaperEnd print_paper(const std::string &name, int kyuu, const std::string &what);
