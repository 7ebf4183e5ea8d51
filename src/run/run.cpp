/*
** The order of one run: name line, special names, the learner's folders and
** settings, the name-line command, the conditions, then drill and statistics.
*/
#include "run/run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "desktop/desktop.h"
#include "drill/drill.h"
#include "exam/exam.h"
#include "exam/sheet.h"
#include "flash/flash.h"
#include "graphs/gp_run.h"
#include "graphs/graph_phase.h"
#include "paper/marking.h"
#include "paper/paper.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "records/record.h"
#include "reports/class_summary.h"
#include "reports/class_table.h"
#include "reports/opener.h"
#include "reports/parents_report.h"
#include "reports/rec_list.h"
#include "reports/report_phase.h"
#include "run/commands.h"
#include "run/kept_mistakes.h"
#include "run/mistakes_drill.h"
#include "run/name_line.h"
#include "settings/conditions.h"
#include "settings/user_settings.h"

/* What one run holds from phase to phase. */
struct RunState {
    std::string program_path;
    NameLine line;
    std::string name;
    size_t name_lost = std::string::npos; /* the byte of a character lost in it */
    int wait_at_end = 0;
    UserSettings us;        /* the written grade and targets, for a 暗算 run's reports */
    int mistakes_drill = 0; /* the drill of the learner's own mistakes (x) */
};

/* Ends the run when the installation folder is laid out for the other
** platform: its texts and learners' names are in that platform's encoding. */
static void refuse_other_platform_folder()
{
    for (const char *file : PLAT_OTHER_FOLDER_FILES) {
        if (!plat_file_exists(file)) continue;
        std::printf("このフォルダ\"%s\"は%sに用意されたものです。\n"
                    "%sのパソコンでは%s用のフォルダを別に用意してお使いください。\n\n",
                    plat_current_dir().c_str(), PLAT_OTHER_FOLDER_TEXT, PLAT_NAME, PLAT_NAME);
        end_with_closing(1);
    }
}

/* The files a Windows zip ships in "default" (grade configurations, exam
** table, templates, plotting settings), so that unzipping a new version over
** an old folder replaces none that a teacher edited: each one missing in its
** place is put there. Failures are told when the file is used. */
static void put_default_files()
{
    static const std::string dir = "default";
    std::vector<std::string> files;
    int err = 0;
    if (!plat_dir_exists(dir) || plat_list_files(dir, "", files, &err) != 0) return;
    const std::string base = plat_current_dir() + PLAT_SEP + dir + PLAT_SEP;
    for (const std::string &path : files) {
        if (path.compare(0, base.size(), base) != 0) continue;
        const std::string rel = path.substr(base.size());
        if (plat_file_exists(rel)) continue;
        for (size_t sep = rel.find(PLAT_SEP); sep != std::string::npos;
             sep = rel.find(PLAT_SEP, sep + 1))
            plat_make_dir(rel.substr(0, sep));
        plat_copy_file(path, rel, &err);
    }
}

/* The name line, from the arguments or typed at the prompt. */
static void read_name_line(RunState &rs, int argc, char **argv)
{
    std::string text;
    if (argc > 1) {
        for (int i = 1; i < argc; i++) {
            if (i > 1) text += ' ';
            text += argv[i];
        }
        if (text.size() > LINE_LIMIT) {
            std::printf("お名前と引数は合わせて%zuバイト以内で指定してください。\n\n", LINE_LIMIT);
            end_with_closing(1);
        }
    } else {
        std::printf("お名前は？: ");
        con_read_line(text);
        std::printf("\n");
    }
    rs.line = split_name_line(text);
    if (rs.line.count == 0) {
        std::printf("お名前を入力してください。\n");
        std::printf("お名前が入力されなかったのでプログラムを終了します。\n\n");
        pause_and_exit();
    }
    /* a typed line says where its console's characters were lost; the
    ** arguments have only the "?" put in for them */
    const std::string &name = rs.line.tok[0];
    if (argc > 1) {
        rs.name_lost = plat_lost_char_at(name);
        return;
    }
    const size_t lost = plat_line_lost_at(), start = text.find(name);
    if (lost != std::string::npos && lost >= start && lost < start + name.size())
        rs.name_lost = lost - start;
}

/* The special names: "?" opens the help page, "@" asks about the plotting
** settings, "#" shows the record list ("# p" makes an examination sheet
** without a learner, "# h" the parents' reports of every learner); each ends the run. */
/* Ends a run that made, or refused to make, an examination sheet. */
[[noreturn]] static void end_paper(PaperEnd e)
{
    if (e == PAPER_WAITED) end_run(1);
    end_with_closing(e == PAPER_MADE ? 0 : 1);
}

/* "# p 5", "# p 5-1234-K7": a sheet for a whole class, kept in dat. */
[[noreturn]] static void teacher_paper(const RunState &rs)
{
    if (rs.line.count < 3) {
        std::printf("試験用紙を作るには、\"# p 5\"(5級の新しい用紙)や\"# p 5-1234-K7\""
                    "(そのコードの用紙)のように、級か用紙のコードを指定してください。\n\n");
        end_with_closing(1);
    }
    plat_make_dir("dat");
    end_paper(print_paper(std::string(), 0, rs.line.tok[2]));
}

static void handle_special_names(RunState &rs)
{
    const std::string &first = rs.line.tok[0];
    if (first == "?") {
        if (open_help_page()) end_with_closing(0);
        end_run(0);
    }
    if (first == "#" && rs.line.count > 1 && rs.line.tok[1] == "csv") show_class_csv();
    if (first == "#" && rs.line.count >= 2 && rs.line.tok[1] == "p") teacher_paper(rs);
    if (first == "#" && rs.line.count == 2 && rs.line.tok[1] == "h") make_all_parents_reports();
    if (first == "#") show_record_list();
    if (first == "@") ask_plot_settings_reset();
}

/* The learner's folders below dat, created when missing, for a learner whose
** settings file exists: a new learner's folder is made only with the settings
** file, so that a declined creation leaves nothing behind. */
static void make_user_folders(const RunState &rs)
{
    if (!name_is_usable(rs.name)) {
        std::printf("\"%s\"はお名前として使えません。\n", name_shown(rs.name).c_str());
        if (rs.name_lost != std::string::npos) {
            int column = 1;
            for (size_t i = 0; i < rs.name_lost; i += plat_char_len(rs.name, i)) column++;
            std::printf("%d文字目の\"?\"はお名前に使えません。\n", column);
            std::printf("シフトJIS(Windowsの文字コード)で表せない文字(一部の人名用の漢字など)は"
                        "\"?\"になるので、別の字で入力してください。\n\n");
            end_with_closing(1);
        }
        std::printf("お名前は%zuバイト以内で、\".\"や\"..\"ではなく、\"/\"や\"\\\"、"
                    "制御文字を含まないものにしてください。\n\n",
                    NAME_LIMIT);
        end_with_closing(1);
    }
    plat_make_dir("dat");
    const std::string user = "dat" PLAT_SEP + rs.name;
    if (!plat_file_exists(user + PLAT_SEP + rs.name + ".txt")) return;
    plat_make_dir(user);
    plat_make_dir(user + PLAT_SEP "gxdat");
    plat_make_dir(user + PLAT_SEP "recdat");
    /* what killed runs left while writing in the folders this run writes */
    for (const std::string &dir : {std::string("."), std::string("dat"), user,
                                   user + PLAT_SEP "gxdat", user + PLAT_SEP "recdat"})
        plat_remove_stale_temps(dir);
}

/* Said once a write or the check below has waited a moment for a file that
** another run or computer holds locked. */
static void say_waiting_for_lock(const std::string &path)
{
    std::printf("\"%s\"はほかのパソコンで使用中です。使えるようになるまで待っています。\n",
                path.c_str());
    plat_flush_output();
}

/* Ends the run before it writes anything of its own when `path`, a file
** of the learner, stays locked by another run or computer (the same learner
** practising on another PC) for PLAT_LOCK_WAIT_MS. */
static void end_if_busy_elsewhere(const RunState &rs, const std::string &path)
{
    int err = 0;
    if (plat_wait_for_lock(path, &err) != 1) return; /* a file it cannot open is told later */
    std::printf(
        "\"%s\"さんは別のパソコンで記録中です。しばらくしてからもう一度始めてください。\n\n",
        rs.name.c_str());
    end_with_closing(1);
}

/* The end of a completed run (`paused`: the run has already waited). */
[[noreturn]] static void finish_run(const RunState &rs, bool paused = false)
{
    if (rs.wait_at_end && !paused) {
        std::printf("プログラムを終了します。\n");
        std::printf("終了するにはEnterキーを押してください。");
        con_wait();
    }
    plat_remove_file("dum");
    plat_remove_file("dum2");
    plat_remove_file("fit.log");
    end_run(0);
}

/* The drill, the kinds of its mistakes under its result, its record line,
** then its mistakes in the learner's mistakes file; returns the drill's end
** time. A mistakes file that cannot be written ends the run as the record
** does, the record line kept. */
static std::time_t drill_and_record(const DrillConditions &c, const std::string &name)
{
    std::vector<Mistake> made;
    DrillPlan plan;
    plan.under_misses = [&](const DrillResult &r) {
        made = drill_mistakes(c, r, MISTAKE_DRILL);
        print_kind_lines(made);
    };
    DrillResult dr;
    int rc = run_drill(c, &dr, plan);
    if (rc == 2) end_run(1);
    if (rc != 0) end_with_closing(1);
    if (add_record(c.rec_file, record_of_drill(c, dr)) != 0) end_with_closing(1);
    if (add_mistakes(mistakes_path(c, name), made) != 0) end_with_closing(1);
    return dr.end_time;
}

/* The mock examination instead of a drill; the run ends with it. */
[[noreturn]] static void exam_phase(const RunState &rs, int kyuu, bool anzan, TextFile &settings)
{
    settings.close();
    ExamEnd e = run_exam(kyuu, rs.name, anzan);
    if (e == EXAM_WAITED || e == EXAM_INTERRUPTED) end_run(1);
    if (e == EXAM_RECORDED &&
        class_after_exam("dat" PLAT_SEP + rs.name, rs.name, rs.us.kyuu, kyuu, anzan) != 0)
        end_run(1);
    end_with_closing(e == EXAM_RECORDED ? 0 : 1);
}

/* A printed examination sheet instead of a drill; the run ends with it. */
[[noreturn]] static void paper_phase(const RunState &rs, int kyuu, const std::string &what,
                                     TextFile &settings)
{
    settings.close();
    end_paper(print_paper(rs.name, kyuu, what));
}

/* A flash session instead of a drill; the run ends with it. */
[[noreturn]] static void flash_phase(const RunState &rs, TextFile &settings)
{
    settings.close();
    std::vector<std::string> args;
    for (int k = 2; k < rs.line.count; k++) args.push_back(rs.line.tok[k]);
    FlashEnd e = run_flash(rs.name, args);
    if (e == FLASH_INTERRUPTED || e == FLASH_LEFT) end_run(1);
    if (e == FLASH_FINISHED &&
        class_after_flash("dat" PLAT_SEP + rs.name, rs.name, rs.us.kyuu) != 0)
        end_run(1);
    end_with_closing(e == FLASH_FINISHED ? 0 : 1);
}

/* The marking of a printed sheet instead of a drill; the run ends with it.
** The code, when written, is the word after "t". */
[[noreturn]] static void mark_phase(const RunState &rs, TextFile &settings)
{
    settings.close();
    Sheet marked;
    MarkEnd e = run_marking(rs.name, rs.line.count > 2 ? rs.line.tok[2] : std::string(), &marked);
    if (e == MARK_WAITED || e == MARK_INTERRUPTED) end_run(1);
    if (e == MARK_RECORDED && !marked.anzan &&
        class_after_paper("dat" PLAT_SEP + rs.name, rs.name, marked.rules.kyuu) != 0)
        end_run(1);
    end_with_closing(e == MARK_RECORDED ? 0 : 1);
}

/* The learner's settings, the name-line command and the drill conditions;
** commands that end the run end it here. */
static DrillConditions settle_conditions(RunState &rs)
{
    const std::string settings_path = "dat" PLAT_SEP + rs.name + PLAT_SEP + rs.name + ".txt";
    end_if_busy_elsewhere(rs, settings_path);
    TextFile settings(settings_path, "r");
    if (!settings.is_open()) {
        /* "山田 太郎" names no learner 山田: said before 山田 is made */
        if (rs.line.count > 1 && !names_a_command(rs.line.tok[1]))
            refuse_unknown_word(rs.line.tok[1], true);
        create_user_settings(rs.name, settings_path);
    }
    UserSettings us;
    if (read_user_settings(settings, settings_path, &us) != 0) end_run(1);
    rs.us = us;

    CommandResult cmd;
    dispatch_commands(rs.line, us, settings, settings_path, &cmd);
    if (cmd.exam)
        exam_phase(rs, cmd.anzan_kyuu ? cmd.anzan_kyuu : us.kyuu, cmd.anzan_kyuu != 0, settings);
    if (cmd.flash) flash_phase(rs, settings);
    if (cmd.paper) paper_phase(rs, us.kyuu, cmd.paper_what, settings);
    if (cmd.mark) mark_phase(rs, settings);
    rs.mistakes_drill = cmd.mistakes;

    DrillConditions cond;
    cond.kyuu = cmd.anzan_kyuu ? cmd.anzan_kyuu : us.kyuu;
    cond.category = cmd.category;
    cond.target_sec_m = us.target_sec_m;
    cond.target_sec_k = us.target_sec_k;
    cond.target_sec_w = us.target_sec_w;
    cond.disp_only = cmd.disp_only;
    cond.disp_days = cmd.disp_days;
    if (read_conditions(&cond, settings, settings_path, cmd.pending_max) != 0) end_run(1);
    return cond;
}

/* The conditions of the learner's written grade that the reports of a 暗算
** run take: its grade and targets, the graph settings of the 暗算 file, and
** nothing added to the written grade's histories. */
static DrillConditions written_conditions(const RunState &rs, const DrillConditions &anzan)
{
    DrillConditions c = anzan;
    c.kyuu = rs.us.kyuu;
    c.category = 0;
    c.target_sec_m = rs.us.target_sec_m;
    c.target_sec_k = rs.us.target_sec_k;
    c.target_sec_w = rs.us.target_sec_w;
    c.disp_only = 1;
    c.disp_days = 30; /* the sum graph looks a month ahead */
    return c;
}

/* The record read back, then graphs and, for graded learners, the reports.
** `now_time` is the end of the drill just recorded (0 in a display-only run). */
[[noreturn]] static void statistics_phase(RunState &rs, DrillConditions &cond, std::time_t now_time)
{
    RecordRead rec;
    const RecordWants want = cond.use_gp ? graph_wants(cond, rs.name) : RecordWants();
    if (read_record(cond.rec_file, want, &rec) != 0) {
        std::printf("\"%s\"さんはこの設定で一度も練習していないので表示できません。\n\n",
                    rs.name.c_str());
        std::printf("プログラムを終了します。\n");
        pause_and_exit();
    }
    if (report_skipped_lines(cond.rec_file, rec.skipped, "練習記録")) rs.wait_at_end = 1;
    const RecordStats &st = rec.st;
    if (cond.disp_only) now_time = st.t_ed + T_BASE;

    if (!cond.use_gp || st.rec_line < 1) {
        if (cond.use_gp) {
            std::printf("現在の練習回数は%d回です。\n", st.rec_line);
            std::printf("グラフ表示は%d回練習以降に行われます。\n\n", 1);
            rs.wait_at_end = 1;
        }
        std::printf("プログラムを終了します。\n");
        std::printf(rs.wait_at_end ? "終了するにはEnterキーを押してください。"
                                   : "終了するにはEnterキーを押してください");
        con_wait();
        finish_run(rs, true);
    }
    GraphDates dates;
    graph_phase(cond, rs.name, rec, now_time, &rs.wait_at_end, &dates);
    if (is_anzan(cond.category)) {
        anzan_report_phase(cond, written_conditions(rs, cond), rs.name, st, dates, &rs.wait_at_end);
    } else if (cond.kyuu >= 1 && cond.kyuu <= 9) {
        if (cond.disp_days == 1) cond.disp_days = 30; /* the sum graph looks a month ahead */
        report_phase(cond, rs.name, st, dates, &rs.wait_at_end);
    }
    finish_run(rs);
}

[[noreturn]] static void run_phases(RunState &rs, int argc, char **argv)
{
    /* the installation folder holds dat, kyuu_conf and templete, wherever the
    ** program was started from; when it cannot be found the start folder serves */
    plat_enter_program_dir();
    refuse_other_platform_folder();
    put_default_files();
    rs.program_path = plat_program_path(argc > 0 ? argv[0] : nullptr);
    offer_desktop_link(plat_desktop_dir(), rs.program_path);

    read_name_line(rs, argc, argv);
    handle_special_names(rs);
    rs.name = rs.line.tok[0];
    make_user_folders(rs);
    DrillConditions cond = settle_conditions(rs);

    if (plat_change_dir("dat" PLAT_SEP + rs.name) != 0) {
        std::printf("Error in chdir()\n");
        std::printf("Push any key to quit.\n");
        con_wait();
        end_run(1);
    }
    cond.rec_file =
        rs.mistakes_drill ? mistakes_drill_record(cond, rs.name) : form_rec_file(cond, rs.name);
    end_if_busy_elsewhere(rs, cond.rec_file);
    if (rs.mistakes_drill) mistakes_drill_phase(cond, rs.name); /* no graphs: ends the run */
    gp_set_conf_file(cond.conf_file);
    if (prepare_plot_settings(cond.gp_file) != 0) end_run(1);
    print_headline(cond);
    std::time_t now_time = cond.disp_only ? 0 : drill_and_record(cond, rs.name);
    statistics_phase(rs, cond, now_time);
}

int run_main(int argc, char **argv)
{
    plat_console_begin();
    plat_set_lock_notice(say_waiting_for_lock);
    RunState rs;
    set_title();
    int status = 1;
    try {
        run_phases(rs, argc, argv);
    } catch (const RunEnd &end) {
        status = end.status;
    }
    restore_title();
    plat_console_end();
    return status;
}
