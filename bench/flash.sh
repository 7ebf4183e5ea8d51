#!/bin/bash
# When a flash set's draws and clears are written to a terminal, against
# their slots, and the CPU used while flashing (bench/flash_timing.py).
# Builds a Release program in build-bench/ and works in a temporary
# installation folder. It measures writes, not the screen. Not part of the tests.
#
# usage: bench/flash.sh [sessions of ten sets, default 1]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d /tmp/mipa-flash-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

cmake -S "$ROOT" -B "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DMIPA_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build-bench" -j4 --target mipa >/dev/null
cmake --install "$ROOT/build-bench" --prefix "$WORK/inst" >/dev/null
python3 "$ROOT/bench/flash_timing.py" "$WORK/inst" "${1:-1}"
