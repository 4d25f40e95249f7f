#!/usr/bin/env bash
# Reading each input format: generates address files of 10,000 and 1,000,000 records with
# the address generator, reads each completely with its reader (one process per file, so
# the peak memory is the reader's), and reads the delimited file with Python's csv module.
# Prints records/s, MB/s, peak memory and processor seconds per format and size, and the
# ratio of the delimited reader to Python's csv reader.
# Targets: the delimited reader at least 5 times as fast as Python's csv reader; peak memory
# for 1,000,000 records within 16 MB of that for 10,000. The speed ratio is judged on
# processor seconds (the best of three runs each): on a machine shared with other work the
# elapsed time says more about the neighbours than about the reader. The elapsed-time
# ratio is printed beside it.
# Usage: bench/readers.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/genaddr.sh"
records=${VELTRO_BENCH_RECORDS:-1000000}
runs=${VELTRO_BENCH_RUNS:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The word behind the word key in the input.
field_after() { awk -v key="$1" '{ for (i = 1; i < NF; ++i) if ($i == key) print $(i + 1) }'; }

# The run with the fewest processor seconds of a command printing "... cpu_seconds S".
best_run() {
    local best="" line
    for _ in $(seq "$runs"); do
        line=$("$@")
        if [ -z "$best" ] || awk -v a="$(field_after cpu_seconds <<<"$line")" \
            -v b="$(field_after cpu_seconds <<<"$best")" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    echo "$best"
}

declare -A line
printf "%-6s %9s %12s %8s %9s %8s\n" format records "records/s" "MB/s" "peak kB" "cpu s"
for format in csv fixed dbf; do
    for n in 10000 "$records"; do
        python3 "$genaddr" --records "$n" --format "$format" --out "$data/$n.$format"
        if [ "$format.$n" = "csv.$records" ]; then
            line[$format.$n]=$(best_run "$build/bin/reader_bench" "$format" "$data/$n.$format")
        else
            line[$format.$n]=$("$build/bin/reader_bench" "$format" "$data/$n.$format")
        fi
        l=${line[$format.$n]}
        count=$(field_after records <<<"$l")
        [ "$count" = "$n" ] || { echo "!! $format: $count records read, $n written" >&2; exit 1; }
        printf "%-6s %9s %12s %8s %9s %8s\n" "$format" "$n" "$(field_after records_per_s <<<"$l")" \
            "$(field_after mb_per_s <<<"$l")" "$(field_after peak_kb <<<"$l")" "$(field_after cpu_seconds <<<"$l")"
    done
done

python_line=$(best_run python3 "$here/peers/csv_reader.py" "$data/$records.csv")
python_count=$(field_after records <<<"$python_line")
[ "$python_count" = "$records" ] || { echo "!! Python's csv reader read $python_count records" >&2; exit 1; }
reader=${line[csv.$records]}
ratios=$(awk -v rs="$(field_after seconds <<<"$reader")" -v rc="$(field_after cpu_seconds <<<"$reader")" \
    -v ps="$(field_after seconds <<<"$python_line")" -v pc="$(field_after cpu_seconds <<<"$python_line")" \
    -v n="$records" 'BEGIN { printf "%.0f %.2f %.2f", n / ps, pc / rc, ps / rs }')
read -r python_rate cpu_ratio wall_ratio <<<"$ratios"
status=0
verdict=$(awk -v r="$cpu_ratio" 'BEGIN { print (r >= 5 ? "met" : "MISSED") }')
echo "Python csv $python_rate records/s; delimited reader / Python csv: ${cpu_ratio}x by processor time" \
    "(target >= 5: $verdict), ${wall_ratio}x by elapsed time (load $(cut -d' ' -f1 /proc/loadavg))"
[ "$verdict" = met ] || status=1
for format in csv fixed dbf; do
    small=$(field_after peak_kb <<<"${line[$format.10000]}")
    large=$(field_after peak_kb <<<"${line[$format.$records]}")
    growth=$((large - small))
    verdict=$([ "$growth" -le 16384 ] && echo met || echo MISSED)
    echo "$format peak memory $small kB for 10000, $large kB for $records records: +$growth kB" \
        "(target <= 16384): $verdict"
    [ "$verdict" = met ] || status=1
done
exit $status
