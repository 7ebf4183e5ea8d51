// What gnuplot saved, read back: the fit parameter files of the categories and
// the range file of the category sum graph, then the fit history, the legend
// rows and both passes of the sum graph that they feed. The learner's name
// goes into the sum script only as text.
//
// Input: a flags byte (bit 0 grade 9 instead of grade 5), then the name, the
// fit files of m, k and w and the range file, separated by NUL bytes.
#include "fuzz_util.h"
#include "graphs/sum_graph.h"
#include "records/fit_params.h"
#include "records/graph_data.h"
#include "records/record.h"
#include "reports/legend.h"
#include "run/name_line.h"
#include "settings/conditions.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

/* The sum scripts of both passes, "" when a file could not be written. */
static std::string sum_scripts(int kyuu, const std::string &name,
                               const std::vector<std::string> &parts)
{
    fuzz::fresh_dir({"gxdat", "recdat"});
    const char letters[3] = {'m', 'k', 'w'};
    for (int i = 0; i < 3; i++)
        fuzz::write_file(graph_files(name, kyuu, letters[i]).fit, parts[1 + i]);
    const std::string range = "gxdat/" + name + "_" + std::to_string(kyuu) + "_range.dem";
    const std::string script = name + "_" + std::to_string(kyuu) + "_sum.dem";
    fuzz::write_file(name + "_" + std::to_string(kyuu) + "_nowd_all_his.txt",
                     "600.0\t26/12/17,09:30\n");

    std::string scripts;
    int status = fuzz::run_caught([&] {
        FitParams fp;
        const int sum_type = read_fit_params(name, kyuu, &fp);
        FUZZ_CHECK(sum_type >= 0 && sum_type <= 2);
        add_fit_his(name, kyuu, 'm', fp, T_BASE, fp.m.t_ed);
        mk_leg(name, kyuu);
        if (sum_type == 0) return;
        DrillConditions c;
        c.kyuu = kyuu;
        c.target_sec_m = c.target_sec_k = 300.0f;
        c.target_sec_w = kyuu == 9 ? 0.0f : 300.0f;
        c.disp_days = 30;
        SumPass pass;
        pass.script = script;
        pass.range_file = range;
        if (mk_sum_dem(sum_type, name, c, fp, T_BASE, pass) != 0) return;
        scripts += fuzz::read_file(script);
        fuzz::write_file(range, parts[4]);
        FUZZ_CHECK(read_sum_range(range, &pass.x_lo, &pass.x_hi) == 0);
        pass.pass_mode = 0;
        if (mk_sum_dem(sum_type, name, c, fp, T_BASE, pass) != 0) return;
        scripts += fuzz::read_file(script);
    });
    FUZZ_CHECK(status == -1);
    return scripts;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const int kyuu = data[0] & 1 ? 9 : 5;
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 5);
    parts.resize(5);
    const std::string name = name_is_usable(parts[0]) ? parts[0] : "taro";

    const std::string with_name = sum_scripts(kyuu, name, parts);
    const std::string plain = sum_scripts(kyuu, "N", parts);
    FUZZ_CHECK(fuzz::gp_skeleton(with_name) == fuzz::gp_skeleton(plain));
    FUZZ_CHECK(!fuzz::gp_runs_a_command(with_name));
    return 0;
}
