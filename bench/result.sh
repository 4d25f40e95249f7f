#!/usr/bin/env bash
# The result step on VELTRO_BENCH_RECORDS generated addresses (default 1,000,000): the
# project database of the order step (order_bench), the service simulator's plain result
# file, then the import of that file and the output file in every format (result_bench),
# beside the Python peer (bench/peers/result_peer.py: update by key in one transaction,
# select and write with the csv module). Prints records/s, the ratio to the peer and the
# peak memory for 10,000 records and for all of them.
# Usage: bench/result.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
records=${VELTRO_BENCH_RECORDS:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/genaddr.sh"
for program in order_bench result_bench vltservice; do
    [ -x "$build/bin/$program" ] || { echo "$program is not built; skipped"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
formats=("dBase II" "dBase III" "Text fix" "Text variabel" "Datenbanktabelle")
extensions=(dbf dbf dat csv mdb)

# A project with its order and result file for N records in DIR.
prepare() {
    local n=$1 dir=$2
    mkdir -p "$dir"
    python3 "$genaddr" --header --semicolon-rate 0 --quote-rate 0 --backslash-rate 0 --newline-rate 0 \
        --records "$n" --out "$dir/addresses.csv"
    "$build/bin/order_bench" order csv "$dir/addresses.csv" "$dir" >/dev/null
    "$build/bin/vltservice" --plain --auftrag "$dir/VltOut.txt" --ergebnis "$dir/result.txt" \
        --stati "$build/bin/Stati.txt" >/dev/null
}

# "seconds records/s peak_kb records ok|refused" of one result_bench step.
step() {
    local line status=ok
    line=$("$build/bin/result_bench" "$@") || status=refused
    set -- $line
    echo "$4 $6 $8 $2 $status"
}

prepare 10000 "$work/small"
prepare "$records" "$work/big"
read -r _ _ small_kb _ _ < <(step import "$work/small" "$work/small/result.txt")
read -r secs rate big_kb _ _ < <(step import "$work/big" "$work/big/result.txt")
echo "result import: $records records in $secs s = $rate records/s; peak ${small_kb} kB (10,000) / ${big_kb} kB ($records)"
total=$secs

writes=$("$build/bin/result_bench" 2>&1 | grep -c write || true)
[ "$writes" -gt 0 ] || echo "output writing: not built yet"
for format in 0 1 2 3 4; do
    [ "$writes" -gt 0 ] || break
    read -r _ _ small_kb _ _ < <(step write "$work/small" "$format" "$work/small/out.${extensions[$format]}" "$build/bin/Stati.txt")
    read -r secs rate big_kb written status < <(step write "$work/big" "$format" "$work/big/out.${extensions[$format]}" "$build/bin/Stati.txt")
    if [ "$status" != ok ]; then
        # dBase II counts its records in 16 bits: a larger output is refused before anything is written.
        echo "output ${formats[$format]}: refused in $secs s, $written records written (the format holds at most 65,535)"
        continue
    fi
    echo "output ${formats[$format]}: $secs s = $rate records/s; peak ${small_kb} kB (10,000) / ${big_kb} kB ($records)"
    [ "$format" = 3 ] && total=$(awk -v a="$total" -v b="$secs" 'BEGIN { printf "%.3f", a + b }')
done

python3 "$here/peers/order_peer.py" "$work/big/addresses.csv" "$work/big" >/dev/null
read -r _ peer_import _ peer_write _ _ < <(python3 "$here/peers/result_peer.py" "$work/big/result.txt" "$work/big" "$work/big/peer.csv")
peer=$(awk -v a="$peer_import" -v b="$peer_write" 'BEGIN { printf "%.3f", a + b }')
echo "Python peer: import $peer_import s, select and write $peer_write s"
awk -v s="$total" -v p="$peer" \
    'BEGIN { printf "import + delimited output %.3f s; speed-up over the peer %.2f (target >= 3)\n", s, p / s }'
