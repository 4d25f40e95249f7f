#!/usr/bin/env bash
# Reading each input format: generates address files of 10,000 and 1,000,000 records with
# the address generator, reads each completely with its reader (one process per file, so
# the peak memory is the reader's), and reads the delimited file with Python's csv module.
# Targets: the delimited reader at least 5 times as fast as Python's csv reader; peak memory
# for 1,000,000 records within 16 MB of that for 10,000.
# Usage: bench/readers.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
here=$(cd "$(dirname "$0")" && pwd)
genaddr=${VELTRO_GENADDR:-}
for candidate in "$here/../../shared/tools/genaddr.py" "/work/shared/tools/genaddr.py"; do
    [ -z "$genaddr" ] && [ -f "$candidate" ] && genaddr=$candidate
done
if [ -z "$genaddr" ]; then
    echo "readers.sh: the address generator genaddr.py is not there; skipped"
    exit 0
fi
records=${VELTRO_BENCH_RECORDS:-1000000}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

declare -A rate peak
for format in csv fixed dbf; do
    for n in 10000 "$records"; do
        python3 "$genaddr" --records "$n" --format "$format" --out "$data/$n.$format"
        line=$("$build/bin/reader_bench" "$format" "$data/$n.$format")
        echo "$line"
        read -r _ _ count _ _ _ r _ _ _ kb <<<"$line"
        [ "$count" = "$n" ] || { echo "!! $format: $count records read, $n written" >&2; exit 1; }
        rate[$format.$n]=$r
        peak[$format.$n]=$kb
    done
done
python_line=$(python3 "$here/peers/csv_reader.py" "$data/$records.csv")
echo "$python_line"
read -r _ _ python_count _ python_seconds <<<"$python_line"

status=0
python_rate=$(awk -v n="$python_count" -v s="$python_seconds" 'BEGIN { printf "%.0f", n / s }')
ratio=$(awk -v a="${rate[csv.$records]}" -v b="$python_rate" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 5 ? "met" : "MISSED") }')
echo "delimited reader ${rate[csv.$records]} records/s, Python csv $python_rate records/s, ratio $ratio (target >= 5): $verdict"
[ "$verdict" = met ] || status=1
for format in csv fixed dbf; do
    growth=$(( ${peak[$format.$records]} - ${peak[$format.10000]} ))
    verdict=$([ "$growth" -le 16384 ] && echo met || echo MISSED)
    echo "$format peak memory ${peak[$format.10000]} kB for 10000, ${peak[$format.$records]} kB for $records records: +$growth kB (target <= 16384): $verdict"
    [ "$verdict" = met ] || status=1
done
exit $status
