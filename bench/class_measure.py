#!/usr/bin/env python3
"""The class table's runs and figures (started by bench/class.sh).

usage: class_measure.py WORK RUNS
WORK holds the installed program (WORK/inst) and the starter WORK/runstat.
40 grade-5 learners get 3 years of daily practice in each of 見取算, 掛算 and
割算 (the records as the program writes them), then one display run per
learner and category writes their status and class summary files (with
gnuplot's stand-in `true`: the graphs are not what is measured). Every
figure is the median of RUNS paired runs, the program and `cat` of the 40
class summary files taking turns to go first.
"""
import glob
import os
import random
import statistics
import subprocess
import sys
import time

WORK, RUNS = sys.argv[1], int(sys.argv[2])
INST = os.path.join(WORK, "inst")
T_BASE = 946652400
NOW = 1797467415  # 2026-12-17 09:30:15 in Tokyo
DAYS = 3 * 365
LEARNERS = 40
# a category's letter and its grade-5 conditions: problems, terms, operators, maxima
CATEGORIES = [("m", 10, 10, 3, 9999, 9999, 30.0), ("k", 20, 2, 4, 9999, 99, 12.0),
              ("w", 20, 2, 8, 999, 99, 14.0)]
BIN = os.path.join(WORK, "bin")
ENV = {
    "HOME": os.path.join(WORK, "home"),
    "PATH": BIN + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
    "TZ": "Asia/Tokyo",
    "LANG": "C.UTF-8",
    "MIPA_OPENER": "/bin/true",
    "MIPA_FAKE_NOW": str(NOW),
}


def settings(kyuu):
    return ("%d\t\t\t\t# kyuu\n10.0\t\t\t\t# m\n10.0\t\t\t\t# k\n10.0\t\t\t\t# w\n" % kyuu)


def record(rnd, mondai, kou, bits, max1, max2, first):
    """A practice a day up to yesterday evening, getting faster."""
    lines = []
    for d in range(DAYS):
        t = NOW - (DAYS - d) * 86400 + 10 * 3600  # 19:30 of each day
        per = first * (0.7 + 0.3 * (DAYS - d) / DAYS) + rnd.uniform(-0.5, 0.5)
        lt = time.gmtime(t + 9 * 3600)
        lines.append("%10d %02d/%02d/%02d %02d:%02d:%02d %d %d %d %d %d %d %6.2f %6.2f\n" % (
            t - T_BASE, lt.tm_year - 2000, lt.tm_mon, lt.tm_mday, lt.tm_hour, lt.tm_min,
            lt.tm_sec, max1, max2, bits, mondai, kou, rnd.random() < 0.2, per, per * mondai))
    return "".join(lines)


def lay_out():
    os.makedirs(BIN)
    with open(os.path.join(BIN, "gnuplot"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(BIN, "gnuplot"), 0o755)
    os.makedirs(ENV["HOME"])
    rnd = random.Random(12345)
    for i in range(LEARNERS):
        name = "pupil%02d" % (i + 1)
        folder = os.path.join(INST, "dat", name)
        os.makedirs(folder)
        with open(os.path.join(folder, name + ".txt"), "w") as f:
            f.write(settings(5))
        for letter, mondai, kou, bits, max1, max2, first in CATEGORIES:
            with open(os.path.join(folder, "%s_5%s.txt" % (name, letter)), "w") as f:
                f.write(record(rnd, mondai, kou, bits, max1, max2, first))
        for letter, *_ in CATEGORIES:
            subprocess.run(["./mipa", name, "d", letter], cwd=INST, env=ENV,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    files = sorted(glob.glob(os.path.join(INST, "dat", "*", "recdat", "*_class.txt")))
    if len(files) != LEARNERS:
        sys.exit("class summaries: %d, not %d" % (len(files), LEARNERS))
    return files


def run(argv, cwd):
    out = os.path.join(WORK, "runstat.out")
    subprocess.run([os.path.join(WORK, "runstat"), out] + argv, cwd=cwd, env=ENV, check=True)
    with open(out) as f:
        wall, cpu, peak = f.read().split()
    return float(wall), float(cpu), int(peak)


def paired(argv, ref):
    progs, refs, ratios, peaks = [], [], [], []
    for i in range(RUNS):
        if i % 2 == 0:
            p, r = run(argv, INST), run(ref, INST)
        else:
            r, p = run(ref, INST), run(argv, INST)
        progs.append(p[0])
        refs.append(r[0])
        ratios.append(p[0] / r[0])
        peaks.append(p[2])
    return (statistics.median(progs), statistics.median(refs), statistics.median(ratios),
            statistics.median(peaks))


def main():
    files = lay_out()
    size = sum(os.path.getsize(f) for f in files)
    records = sum(os.path.getsize(f) for f in glob.glob(os.path.join(INST, "dat", "*", "*_5?.txt")))
    print("%d learners x 3 categories x %d practices: records %.1f MB, class summaries %d bytes"
          % (LEARNERS, DAYS, records / 1e6, size))
    print("%-12s %10s %10s %8s %10s" % ("run", "program s", "cat s", "ratio", "peak kB"))
    ref = ["cat"] + files
    for label, argv in (("#", ["./mipa", "#"]), ("# csv", ["./mipa", "#", "csv"])):
        prog, cat, ratio, peak = paired(argv, ref)
        print("%-12s %10.4f %10.4f %8.1f %10d" % (label, prog, cat, ratio, peak))
    print("(medians of %d paired runs)" % RUNS)


main()
