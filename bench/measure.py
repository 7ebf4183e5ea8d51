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


def program():
    return run(["./mipa", "taro", "d"], INST)


def paired(ref_argv):
    """Medians over RUNS pairs: program, reference, ratio, the program's CPU
    and its children's (from the gnuplot stand-in's log), peak kB."""
    progs, refs, ratios, own, kids, peaks = [], [], [], [], [], []
    for i in range(RUNS):
        if os.path.exists(LOG):
            os.remove(LOG)
        if i % 2 == 0:
            p = program()
            r = run(ref_argv, USER)
        else:
            r = run(ref_argv, USER)
            p = program()
        child = 0.0
        if os.path.exists(LOG):
            with open(LOG) as f:
                child = sum(float(x) for x in f if x.strip())
        progs.append(p[0])
        refs.append(r[0])
        ratios.append(p[0] / r[0])
        own.append(p[1] - child)
        kids.append(child)
        peaks.append(p[2])
    m = statistics.median
    return m(progs), m(refs), m(ratios), m(own), m(kids), max(peaks)


def alone():
    """Medians of the program with gnuplot replaced by `true`: wall, peak kB."""
    walls, peaks = [], []
    for _ in range(RUNS):
        w, _, peak = program()
        walls.append(w)
        peaks.append(peak)
    return statistics.median(walls), max(peaks)


def record(n):
    subprocess.run([sys.executable, GEN, str(n), "10", REC], check=True)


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
    print("%10s %12s %10s %8s %10s %12s %10s %9s" % (
        "practices", "program s", "fit s", "ratio", "own CPU s", "gnuplot CPU s", "own/wall",
        "peak MB"))
    fit = ("set fit quiet; set fit logfile '/dev/null'; "
           "fit a*x+b 'taro_99_99_03_10_3.txt' using 1:10 via a,b")
    for n in (25, 1000, 20000):
        record(n)
        settings(1, gpwrap)
        prog, ref, ratio, own, kids, _ = paired(["gnuplot", "-e", fit])
        settings(1, "true")
        _, peak = alone()
        print("%10d %12.4f %10.4f %7.2fx %10.4f %12.4f %9.1f%% %9.1f" % (
            n, prog, ref, ratio, own, kids, 100.0 * own / prog, peak / 1024))


main()
