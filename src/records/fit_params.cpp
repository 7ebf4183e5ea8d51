/*
** Fit parameters read back from what gnuplot saved, and the fit history.
*/
#include "records/fit_params.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/graph_data.h"
#include "records/record.h"

// Holds one FitBlock per category, picked by its letter through fit_block, and moves figures in
// and out of it. read_fit_params clears a block and then fills it line by line from that
// category's saved file, so a 0 left in it stands for a parameter not fitted; add_fit_his relies
// on this to leave such a block out of the history. Apart from that, fit_start_values turns the
// sums of the record into starting lines.
FitBlock &fit_block(FitParams &fp, char category)
{
    switch (category) {
    case 'm':
        return fp.m;
    case 'k':
        return fp.k;
    case 'w':
        return fp.w;
    }
    assert(!"fit_block: no such category");
    return fp.m;
}

const FitBlock &fit_block(const FitParams &fp, char category)
{
    return fit_block(const_cast<FitParams &>(fp), category);
}

/* A line y = p + q * (date - t_st) solved for the date: date = y / q + t_st - p / q. */
static bool date_line(const FitSums &s, int t_st, double *slope, double *offset)
{
    double p, q;
    if (!fit_sums_line(s, &p, &q)) return false;
    // The sums count dates from t_st, so t_st is added back in the offset. With p = 20, q =
    // -0.00001 and t_st = 1000 the slope is -100000 and the offset 1000 + 2000000 = 2001000.
    const long double k = 1.0L / q;
    *slope = static_cast<double>(k);
    *offset = static_cast<double>(t_st - p * k);
    return std::isfinite(*slope) && std::isfinite(*offset) && *slope != 0.0;
}

FitStart fit_start_values(const RecordTimes &times, int t_st)
{
    FitStart s;
    s.line = date_line(times.line, t_st, &s.a, &s.b);
    // These sums hold only times above 0, so this line can be undefined while the straight one is
    // defined.
    s.log = date_line(times.log_line, t_st, &s.c, &s.d);
    return s;
}

/* One line of a saved fit file into the block: the key lines of gnuplot's
** "name = value", told apart by their first four characters. */
static void read_fit_line(const char *line, FitBlock *b)
{
    long l;
    if (std::strncmp(line, "a = ", 4) == 0) {
        std::sscanf(line, "a = %lf", &b->a);
    } else if (std::strncmp(line, "b = ", 4) == 0) {
        std::sscanf(line, "b = %lf", &b->b);
    } else if (std::strncmp(line, "c = ", 4) == 0) {
        std::sscanf(line, "c = %lf", &b->c);
    } else if (std::strncmp(line, "d = ", 4) == 0) {
        std::sscanf(line, "d = %lf", &b->d);
    } else if (std::strncmp(line, "dur ", 4) == 0) {
        std::sscanf(line, "dur = %lf", &b->dur);
    } else if (std::strncmp(line, "dur_", 4) == 0) {
        std::sscanf(line, "dur_min_rec = %lf", &b->dur_min_rec);
    } else if (std::strncmp(line, "rec_", 4) == 0) {
        std::sscanf(line, "rec_line = %d", &b->rec_line);
    } else if (std::strncmp(line, "t_st", 4) == 0) {
        // l has a value only after a successful scan; otherwise the field keeps its 0.
        if (std::sscanf(line, "t_st = %ld", &l) == 1) b->t_st = static_cast<int>(l);
    } else if (std::strncmp(line, "t_ed", 4) == 0) {
        if (std::sscanf(line, "t_ed = %ld", &l) == 1) b->t_ed = static_cast<int>(l);
    }
}

static void read_fit_file(const std::string &path, FitBlock *b)
{
    TextFile f(path, "r");
    if (!f.is_open()) return; /* not fitted yet */
    std::string line;
    while (f.read_line(line)) read_fit_line(line.c_str(), b);
}

int read_fit_params(const std::string &name, int kyuu, FitParams *fp)
{
    // At grade 9 the block w is neither cleared nor read and keeps what the caller had in it.
    const char *letters = kyuu == 9 ? "mk" : "mkw";
    bool both = true, linear = true;
    for (const char *p = letters; *p; p++) {
        FitBlock &b = fit_block(*fp, *p);
        // Without this a missing file or key would leave the figures of an earlier read.
        b = FitBlock();
        read_fit_file(graph_files(name, kyuu, *p).fit, &b);
        linear = linear && b.a != 0.0 && b.b != 0.0;
        both = both && b.a != 0.0 && b.b != 0.0 && b.c != 0.0 && b.d != 0.0;
    }
    return both ? 2 : linear ? 1 : 0;
}

void add_fit_his(const std::string &name, int kyuu, char category, const FitParams &fp, long t_base,
                 int t_ed)
{
    if (category != 'm' && category != 'k' && category != 'w') {
        std::printf("存在しない計算種類です。\n");
        return;
    }
    const FitBlock &b = fit_block(fp, category);
    if (b.a == 0.0 || b.c == 0.0) return;
    const std::string when = date_time_string(static_cast<std::time_t>(t_ed) + t_base);
    char line[256];
    // Inverting a gives time per second of date, the sign turned so that a gain is positive: a =
    // -6048000 gives 0.1 s per week. A time 10% shorter moves the date by c * log10(0.9): c =
    // -86400000 gives about 45.8 days.
    std::snprintf(line, sizeof line, "%lf\t%lf\t%s\n", -1.0 / b.a * 604800.0,
                  std::log10(0.9) * b.c / 86400.0, when.c_str());
    char tail[40];
    std::snprintf(tail, sizeof tail, "_%d%c_fit_his.txt", kyuu, category);
    const std::string path = "recdat" PLAT_SEP + name + tail;
    int err = 0;
    if (plat_append_durably(path, line, &err) != 0) end_unopenable(path, plat_fault_of(err));
}
