#!/usr/bin/env bash
# Runs every fuzz target of a build directory for a short time (FUZZ_SECONDS, default 60).
# Usage: fuzz/run.sh [build-dir]   (make fuzz passes build-fuzz)
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)

# One fuzz target a line; add new ones at the end. A folder fuzz/corpus/<target> seeds it.
TARGETS=(
    fuzz_configfile
    fuzz_xml
    fuzz_attachment
    fuzz_analysis
    fuzz_patternmatcher
    fuzz_reader_textvar
    fuzz_reader_textfix
    fuzz_reader_dbase
    fuzz_pkcryvex_unpack
    fuzz_pkcryvex_keyfile
)

status=0
for target in "${TARGETS[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$here/corpus/$target" ] && seeds=("$here/corpus/$target")
    echo "== $target (${seconds} s)"
    if ! "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}"; then
        echo "!! $target found a fault (crash input in the current directory)" >&2
        status=1
    fi
done
exit $status
