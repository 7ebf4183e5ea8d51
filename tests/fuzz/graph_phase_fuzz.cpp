// The practice record through the graph phase up to gnuplot: statistics,
// graph data, trend script with the status file, histogram data and script.
// The learner's name goes into the scripts only as text.
//
// Input: a flags byte (bit 0 whole-drill times, bit 1 grade 0 instead of
// grade 5 m, bits 2-3 the fit mode 0/1/-1, bit 4 the split histogram, bits
// 5-7 the display days typed on the name line), then the name and the record
// file separated by a NUL byte.
#include "fuzz_util.h"
#include "graphs/graph_phase.h"
#include "graphs/histogram.h"
#include "graphs/trend.h"
#include "records/fit_params.h"
#include "records/graph_data.h"
#include "records/record.h"
#include "run/commands.h"
#include "run/name_line.h"
#include "settings/conditions.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static DrillConditions conditions(uint8_t flags)
{
    DrillConditions c;
    c.kyuu = flags & 2 ? 0 : 5;
    c.category = flags & 2 ? 0 : 'm';
    c.max_num1 = 9999, c.max_num2 = 9999, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 10, c.hyouji_format = 2, c.use_gp = 1, c.gp_file = "gnuplot";
    c.zenmon_time = flags & 1;
    c.fit_disp = 1, c.hist_disp = 1, c.hashira_num = 10.0f;
    c.bunkatsu_disp = (flags >> 4) & 1, c.bunkatsu_kaisuu = 10, c.graph_wait = -1;
    c.target_time = c.zenmon_time ? 600.0f : 60.0f;
    c.disp_only = 1;
    /* as typed after "d m": boundaries of the days and of the int range */
    static const char *const days[8] = {"30", "0",     "1",          "2",
                                        "-5", "36500", "2147483647", "99999999999999999999"};
    c.disp_days = read_disp_days(days[flags >> 5]);
    return c;
}

/* The scripts of one graph phase for `name`, concatenated; "" when the phase
** ended the run before writing them. */
static std::string graph_scripts(uint8_t flags, const std::string &name, const std::string &record)
{
    fuzz::fresh_dir({"gxdat", "recdat"});
    DrillConditions c = conditions(flags);
    c.rec_file = form_rec_file(c, name);
    fuzz::write_file(c.rec_file, record);
    RecordRead rec;
    FUZZ_CHECK(read_record(c.rec_file, graph_wants(c, name), &rec) == 0);
    const RecordStats &st = rec.st;
    if (st.rec_line < 1) return ""; /* the run ends before the graph phase */
    const std::time_t now_time = static_cast<std::time_t>(st.t_ed) + T_BASE;
    const int fit_modes[4] = {0, 1, -1, 1};
    const int fit_mode = fit_modes[(flags >> 2) & 3];

    std::string scripts;
    int status = fuzz::run_caught([&] {
        const GraphFiles files = graph_files(name, c.kyuu, c.category);
        const GraphDates dates = write_graph_data(c, st, now_time, files);
        FitParams fp;
        fp.cd_a = -1.0e6; /* a pre-fit line as gnuplot saves it */
        fp.cd_b = st.t_st;
        fp.start = fit_start_values(rec.times, st.t_st);
        const GraphLabels labels =
            mk_henka_dem({c, name, fp, fit_mode, st, dates, files, "henka.dem"});
        scripts += fuzz::read_file("henka.dem");
        if (st.rec_line <= 3) return;
        const float scale = c.zenmon_time ? static_cast<float>(c.mondai_num) : 1.0f;
        HistRange range;
        if (mk_hist_data(st.rec_line, c.bunkatsu_kaisuu, c.hashira_num, scale * st.best_time,
                         scale * st.worst_time, c.target_time, rec.times, &range, files.hist) != 0)
            return;
        mk_hist_markers(scale * st.last_time, c.target_time, st.rec_line, files.now, files.trg);
        mk_hist_dem({st.rec_line, c.bunkatsu_kaisuu, c.target_time, range, c.zenmon_time,
                     c.bunkatsu_disp, c.graph_wait, labels, files.hist, files.now, files.trg,
                     "hist.dem", "hist.svg"});
        scripts += fuzz::read_file("hist.dem");
    });
    FUZZ_CHECK(status == -1);
    return scripts;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 2);
    if (parts.size() < 2) parts.insert(parts.begin(), "taro");
    const std::string name = name_is_usable(parts[0]) ? parts[0] : "taro";

    const std::string with_name = graph_scripts(data[0], name, parts[1]);
    const std::string plain = graph_scripts(data[0], "N", parts[1]);
    FUZZ_CHECK(fuzz::gp_skeleton(with_name) == fuzz::gp_skeleton(plain));
    FUZZ_CHECK(!fuzz::gp_runs_a_command(with_name));
    return 0;
}
