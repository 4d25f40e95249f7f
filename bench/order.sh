#!/usr/bin/env bash
# The order step on VELTRO_BENCH_RECORDS generated addresses (default 1,000,000): both
# tables, the order file and its plain copy (packed as well when vltkeys is built), beside
# the Python peer (bench/peers/order_peer.py) and gzip -9 of the same order file (the
# floor: deflate at level 9 is what packing must do). Prints records/s, the ratios and
# the peak memory for 10,000 records and for all of them.
# Usage: bench/order.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
records=${VELTRO_BENCH_RECORDS:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
genaddr=${VELTRO_GENADDR:-}
for candidate in "$here/../../shared/tools/genaddr.py" "$here/../../../shared/tools/genaddr.py"; do
    if [ -z "$genaddr" ] && [ -f "$candidate" ]; then genaddr=$candidate; fi
done
[ -n "$genaddr" ] || { echo "!! genaddr.py not found (set VELTRO_GENADDR)" >&2; exit 1; }
[ -x "$build/bin/order_bench" ] || { echo "order_bench is not built; skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
plain() { python3 "$genaddr" --header --semicolon-rate 0 --quote-rate 0 --backslash-rate 0 --newline-rate 0 "$@"; }

plain --records 10000 --out "$work/small.csv"
plain --records "$records" --out "$work/big.csv"
mkdir -p "$work/small" "$work/big" "$work/peer"
read -r _ _ _ _ _ _ _ small_kb < <("$build/bin/order_bench" "$work/small.csv" "$work/small")
read -r _ n _ secs _ rate _ big_kb < <("$build/bin/order_bench" "$work/big.csv" "$work/big")
echo "order step (plain copy): $n records in $secs s = $rate records/s; peak ${small_kb} kB (10,000) / ${big_kb} kB ($n)"

if [ -x "$build/bin/vltkeys" ]; then
    "$build/bin/vltkeys" make --login bench --free 4 "$work/keys.key" >/dev/null
    read -r _ _ _ psecs _ prate _ pkb < <("$build/bin/order_bench" "$work/big.csv" "$work/big" "$work/keys.key" bench)
    echo "order step (packed):     $psecs s = $prate records/s; peak ${pkb} kB"
fi

start=$(now)
gzip -9 -c "$work/big/VltOut.txt" >"$work/floor.gz"
floor=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
start=$(now)
python3 "$here/peers/order_peer.py" "$work/big.csv" "$work/peer"
peer=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
echo "gzip -9 of the order file: $floor s; Python peer: $peer s"
awk -v s="$secs" -v p="$peer" -v f="$floor" \
    'BEGIN { printf "speed-up over the peer %.2f (target >= 3); time / gzip floor %.2f (target <= 1.5)\n", p / s, s / f }'
