#!/usr/bin/env bash
# Runs every benchmark program of a build directory and prints its results.
# Usage: bench/run.sh [build-dir]   (make bench passes build-bench)
set -euo pipefail
build=${1:-build-bench}

# One benchmark program (or script with its arguments) a line; add new ones at the end.
BENCHMARKS=(
    "$build/bin/pktools_bench"
    "bash $(dirname "$0")/readers.sh $build"
    "$build/bin/pkmfcext_bench"
    "bash $(dirname "$0")/pkcryvex.sh $build"
    "bash $(dirname "$0")/order.sh $build"
    "bash $(dirname "$0")/result.sh $build"
)

status=0
for bench in "${BENCHMARKS[@]}"; do
    echo "== ${bench}"
    if ! ${bench}; then
        echo "!! ${bench} failed" >&2
        status=1
    fi
done
exit $status
