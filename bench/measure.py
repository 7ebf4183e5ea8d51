#!/usr/bin/env python3
"""The benchmark's runs and figures (started by bench/run.sh).

usage: measure.py WORK RUNS
WORK holds the installed program (WORK/inst), the starter WORK/runstat and
the gnuplot stand-in WORK/gpwrap. Every figure is the median of RUNS paired runs, the program and
its reference taking turns to go first.
"""
import os
import statistics
import subprocess
import sys

WORK, RUNS = sys.argv[1], int(sys.argv[2])
INST = os.path.join(WORK, "inst")
USER = os.path.join(INST, "dat", "taro")
REC = os.path.join(USER, "taro_99_99_03_10_3.txt")
GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_record.py")
LOG = os.path.join(WORK, "gp.log")
ENV = {
    "HOME": os.path.join(WORK, "home"),
    "XDG_CONFIG_HOME": os.path.join(WORK, "home", ".config"),
    "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
    "TZ": "Asia/Tokyo",
    "LANG": "C.UTF-8",
    "MIPA_OPENER": "/bin/true",
    "MIPA_BENCH_LOG": LOG,
}


def settings(use_gp, gp_file):
    """A grade-0 learner: 10 problems of 3 terms; graphs without waiting."""
    values = ["0", "99", "99", "+-", "10", "3", "1", str(use_gp), gp_file,
              "0", "1", "1", "10.0", "1", "10", "0", "0.0"]
    with open(os.path.join(USER, "taro.txt"), "w") as f:
        f.writelines(v + "\t# bench\n" for v in values)


def run(argv, cwd):
    """Wall seconds, CPU seconds of the process and all its children, peak kB
    (measured by the small starter runstat)."""
    out = os.path.join(WORK, "runstat.out")
    subprocess.run([os.path.join(WORK, "runstat"), out] + argv, cwd=cwd, env=ENV, check=True)
    with open(out) as f:
        wall, cpu, peak = f.read().split()
    return float(wall), float(cpu), int(peak)


def program(argv=("taro", "d")):
    return run(["./mipa"] + list(argv), INST)


def gp_log():
    """The lines of the gnuplot stand-in's log: CPU seconds, the program's
    resident kB while gnuplot ran, gnuplot's peak kB."""
    if not os.path.exists(LOG):
        return []
    with open(LOG) as f:
        return [[float(x) for x in line.split()] for line in f if line.strip()]


def paired(ref_argv, argv=("taro", "d")):
    """Medians over RUNS pairs: program, reference, ratio, the program's CPU
    and its children's (from the gnuplot stand-in's log), peak kB."""
    progs, refs, ratios, own, kids, peaks = [], [], [], [], [], []
    for i in range(RUNS):
        if os.path.exists(LOG):
            os.remove(LOG)
        if i % 2 == 0:
            p = program(argv)
            r = run(ref_argv, USER)
        else:
            r = run(ref_argv, USER)
            p = program(argv)
        log = gp_log()
        child = sum(line[0] for line in log)
        progs.append(p[0])
        refs.append(r[0])
        ratios.append(p[0] / r[0])
        own.append(p[1] - child)
        kids.append(child)
        # the program waits while gnuplot runs: the whole run's peak is the
        # larger of the program's own and of the two together
        peaks.append(max([p[2]] + [line[1] + line[2] for line in log]))
    m = statistics.median
    return m(progs), m(refs), m(ratios), m(own), m(kids), max(peaks)


def alone(argv=("taro", "d")):
    """Medians of the program with gnuplot replaced by `true`: wall, peak kB."""
    walls, peaks = [], []
    for _ in range(RUNS):
        w, _, peak = program(argv)
        walls.append(w)
        peaks.append(peak)
    return statistics.median(walls), max(peaks)


def record(n):
    subprocess.run([sys.executable, GEN, str(n), "10", REC], check=True)


def kb(path):
    return os.path.getsize(path) / 1024 if os.path.exists(path) else 0.0


# The graded learner: grade 5, whose configuration starts `gnuplot`; the
# bench's installation starts the stand-in or `true` instead.
GRADED = os.path.join(INST, "dat", "hana")
CONF = {c: os.path.join(INST, "kyuu_conf", "5%s.txt" % c) for c in "mkw"}
CATEGORIES = {"m": ("9999", "9999", "3", "10"), "k": ("9999", "99", "4", "2"),
              "w": ("999", "99", "8", "2")}


def graded_plotter(gp_file):
    for path in CONF.values():
        with open(path) as f:
            lines = f.readlines()
        lines[7] = gp_file + "\t\t\t\t# bench\n"
        with open(path, "w") as f:
            f.writelines(lines)


def graded_learner(n):
    """hana, grade 5, `n` practices of each category; the fits of 掛算 and
    割算 made by their own display runs, so that the sum graph is drawn."""
    for d in ("gxdat", "recdat"):
        os.makedirs(os.path.join(GRADED, d), exist_ok=True)
    with open(os.path.join(GRADED, "hana.txt"), "w") as f:
        f.write("5\t# kyuu\n10.0\t# m\n10.0\t# k\n10.0\t# w\n")
    for c, (max1, max2, bits, kou) in CATEGORIES.items():
        with open(CONF[c]) as f:
            mondai = f.readlines()[3].split()[0]
        subprocess.run([sys.executable, GEN, str(n), mondai,
                        os.path.join(GRADED, "hana_5%s.txt" % c), max1, max2, bits, kou],
                       check=True)
    graded_plotter("gnuplot")
    for c in "kw":
        program(("hana", "d", c))


def main():
    os.makedirs(USER, exist_ok=True)
    os.makedirs(os.path.join(USER, "gxdat"), exist_ok=True)
    os.makedirs(os.path.join(USER, "recdat"), exist_ok=True)
    os.makedirs(ENV["XDG_CONFIG_HOME"], exist_ok=True)
    open(os.path.join(INST, "no_shortcut"), "w").close()
    gpwrap = os.path.join(WORK, "gpwrap")
    print("%d paired runs per figure, medians; peak memory is the largest of the runs" % RUNS)
    print()
    print("Statistics (graphs off) against wc -l on the same file (goal: within 5x)")
    print("%10s %12s %10s %8s %9s | %s" % ("lines", "program s", "wc -l s", "ratio", "peak MB",
                                           "graphs on, gnuplot = true: s, peak MB"))
    for n in (1000, 100000, 1000000):
        record(n)
        settings(0, "gnuplot")
        prog, ref, ratio, _, _, peak = paired(["wc", "-l", REC])
        settings(1, "true")
        g_wall, g_peak = alone()
        print("%10d %12.4f %10.4f %7.1fx %9.1f | %8.3f %8.1f" % (
            n, prog, ref, ratio, peak / 1024, g_wall, g_peak / 1024))
    print()
    print("Graph phase against one minimal gnuplot linear fit of the same data (goal: within 2x;")
    print("the program's own CPU below 5 % of its wall time; peak memory below 32 MB)")
    print("%10s %12s %10s %8s %10s %12s %10s %9s %9s" % (
        "practices", "program s", "fit s", "ratio", "own CPU s", "gnuplot CPU s", "own/wall",
        "peak MB", "SVG kB"))
    fit = ("set fit quiet; set fit logfile '/dev/null'; "
           "fit a*x+b 'taro_99_99_03_10_3.txt' using 1:10 via a,b")
    for n in (25, 1000, 20000):
        record(n)
        settings(1, gpwrap)
        prog, ref, ratio, own, kids, _ = paired(["gnuplot", "-e", fit])
        svg = kb(os.path.join(USER, "henka.svg"))  # before the runs without gnuplot remove it
        settings(1, "true")
        _, peak = alone()
        print("%10d %12.4f %10.4f %7.2fx %10.4f %12.4f %9.1f%% %9.1f %9.0f" % (
            n, prog, ref, ratio, own, kids, 100.0 * own / prog, peak / 1024, svg))
    print()
    print("A graded learner's display run (hana d m: pre-fit, trend, histogram, both passes of")
    print("the sum graph, the page) of 3 categories x 1,000 practices, real gnuplot, against")
    print("the same minimal fit of its 見取り算 record; peak memory of the program alone")
    print("(gnuplot = true) and of the whole run (the program and its gnuplot); SVG sizes")
    print("%10s %10s %8s %10s %12s %9s %9s | %s" % (
        "program s", "fit s", "ratio", "own CPU s", "gnuplot CPU s", "own MB", "whole MB",
        "SVG kB: trend, histogram, sum"))
    graded_learner(1000)
    graded_plotter(gpwrap)
    graded_fit = fit.replace("taro_99_99_03_10_3.txt", "../hana/hana_5m.txt")
    prog, ref, ratio, own, kids, whole = paired(["gnuplot", "-e", graded_fit], ("hana", "d", "m"))
    svgs = [kb(os.path.join(GRADED, f)) for f in ("5m_henka.svg", "5m_hist.svg", "5_sum.svg")]
    graded_plotter("true")
    _, peak = alone(("hana", "d", "m"))
    print("%10.4f %10.4f %7.2fx %10.4f %12.4f %9.1f %9.1f | %.0f %.0f %.0f" % (
        prog, ref, ratio, own, kids, peak / 1024, whole / 1024, *svgs))


main()
