#!/bin/bash
# The program's speed and memory against the limits it is held to: statistics
# of 1,000 / 100,000 / 1,000,000 record lines against wc -l, the graph phase of
# 25 / 1,000 / 20,000 practices against one minimal gnuplot fit, its own CPU
# share and its peak memory. Builds a Release program in build-bench/ and
# works in a temporary installation folder. Not part of the tests.
#
# usage: bench/run.sh [paired runs per figure, default 5]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
WORK=$(mktemp -d /tmp/mipa-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

cmake -S "$ROOT" -B "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DMIPA_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build-bench" -j4 --target mipa >/dev/null
cmake --install "$ROOT/build-bench" --prefix "$WORK/inst" >/dev/null
cc -O2 -o "$WORK/gpwrap" "$ROOT/bench/gpwrap.c"
cc -O2 -o "$WORK/runstat" "$ROOT/bench/runstat.c"
python3 "$ROOT/bench/measure.py" "$WORK" "$RUNS"
