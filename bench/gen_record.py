#!/usr/bin/env python3
"""Writes a practice record of N lines as the program writes them: ten years
of practice from 2017-01-01 in Tokyo time, getting faster with some noise.
The conditions of the lines are those of the grade-0 bench learner (numbers
up to 99, + and -, 3 terms) unless MAX1 MAX2 BITS KOU give a category's.

usage: gen_record.py N MONDAI OUT [MAX1 MAX2 BITS KOU]
"""
import math
import random
import sys
from datetime import datetime, timedelta, timezone

T_BASE = 946652400
TOKYO = timezone(timedelta(hours=9))


def main():
    n, mondai, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    max1, max2, bits, kou = (int(a) for a in sys.argv[4:8]) if len(sys.argv) > 4 else (99, 99, 3, 3)
    rnd = random.Random(12345)
    start = int(datetime(2017, 1, 1, 19, 0, tzinfo=TOKYO).timestamp())
    span = 10 * 365 * 86400
    with open(out, "w") as f:
        for i in range(n):
            t = start + (i * span) // max(n - 1, 1)
            per = 8.0 + 20.0 * math.exp(-3.0 * i / n) + rnd.uniform(-1.0, 1.0)
            lt = datetime.fromtimestamp(t, TOKYO)
            f.write("%10d %02d/%02d/%02d %02d:%02d:%02d %d %d %d %d %d %d %6.2f %6.2f\n" % (
                t - T_BASE, lt.year - 2000, lt.month, lt.day, lt.hour, lt.minute, lt.second,
                max1, max2, bits, mondai, kou, rnd.random() < 0.2, per, per * mondai))


main()
