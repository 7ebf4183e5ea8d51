#!/bin/bash
# The class table's speed: the record list "#" (rec_list.htm, class.htm and
# the console table) and "# csv" for a class of 40 learners with 3 categories
# of 3 years of daily practice each, against cat of their 40 class summary
# files. Builds a Release program in build-bench/ and works in a temporary
# installation folder. Not part of the tests.
#
# usage: bench/class.sh [paired runs per figure, default 11]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-11}
WORK=$(mktemp -d /tmp/mipa-bench-class-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

cmake -S "$ROOT" -B "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DMIPA_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build-bench" -j4 --target mipa >/dev/null
cmake --install "$ROOT/build-bench" --prefix "$WORK/inst" >/dev/null
cc -O2 -o "$WORK/runstat" "$ROOT/bench/runstat.c"
python3 "$ROOT/bench/class_measure.py" "$WORK" "$RUNS"
