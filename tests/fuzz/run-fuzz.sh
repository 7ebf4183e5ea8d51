#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs every target, two at a time, for at most
# SECONDS seconds or 10 million inputs each (default 1800 s).
#
#   tests/fuzz/run-fuzz.sh [seconds] [target...]
#
# Each target starts from its seed corpus (tests/fuzz/corpus/<target>/) and
# keeps what it finds in build-fuzz/fuzz-out/<target>/corpus; a crash, leak,
# undefined behaviour or hang (10 s) leaves its input there as crash-*,
# leak-* or timeout-* and the script ends with status 1. The log of every
# target is build-fuzz/fuzz-out/<target>/log. With MIPA_FUZZ_KEEP_GOING=1 a
# target goes on after a crash (libFuzzer's fork mode) and keeps every one.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build="$src/build-fuzz"
seconds=${1:-1800}
[ $# -gt 0 ] && shift
# Every target by default: one <target>_fuzz.cpp each, as the build finds them.
all=$(cd "$here" && for f in *_fuzz.cpp; do printf '%s ' "${f%_fuzz.cpp}"; done)
targets=${*:-$all}
jobs=${MIPA_FUZZ_JOBS:-2}

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMIPA_FUZZ=ON >/dev/null
fuzzers=""
for t in $targets; do fuzzers="$fuzzers ${t}_fuzzer"; done
# shellcheck disable=SC2086
cmake --build "$build" -j"$jobs" --target $fuzzers >/dev/null

run_one() {
    t=$1
    out="$build/fuzz-out/$t"
    mkdir -p "$out/corpus"
    # The working files of the targets live in /dev/shm (see fuzz_util.h).
    keep=""
    [ "${MIPA_FUZZ_KEEP_GOING:-0}" = 1 ] &&
        keep="-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1"
    # shellcheck disable=SC2086
    if "$build/tests/fuzz/${t}_fuzzer" "$out/corpus" "$here/corpus/$t" $keep \
        -runs=10000000 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$out/" >"$out/log" 2>&1 &&
        ! ls "$out" | grep -q -E '^(crash|leak|timeout|oom)-'; then
        result=ok
    else
        result=FAILED
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): cov.*/\1/p' "$out/log" | tail -1)
    secs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$out/log" | tail -1)
    [ -n "$secs" ] || secs=$(sed -n 's/^INFO: exiting: .* time: \([0-9]*\)s.*/\1/p' "$out/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$out/log" | tail -1)
    files=$(ls "$out/corpus" | wc -l)
    found=$(ls "$out" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    printf '%-14s %-6s runs %-9s %ss %s corpus %s found %s\n' "$t" "$result" "${runs:-?}" \
        "${secs:-?}" "${cov:-cov: ?}" "$files" "$found"
    [ "$result" = ok ]
}

status=0
# shellcheck disable=SC2086
set -- $targets
while [ $# -gt 0 ]; do
    pids=""
    n=0
    while [ $# -gt 0 ] && [ $n -lt "$jobs" ]; do
        run_one "$1" &
        pids="$pids $!"
        shift
        n=$((n + 1))
    done
    for p in $pids; do wait "$p" || status=1; done
done
exit $status
