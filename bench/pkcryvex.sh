#!/usr/bin/env bash
# Packing throughput: packs and unpacks a generated order file of VELTRO_BENCH_MB
# megabytes (default 100) through the packing library, and runs the peer pipeline
# gzip -9 | openssl enc -bf-ecb on the same file in the same run. Prints MB/s, the ratio
# (target: Pack within 1.25 times the peer) and the peak memory for a tenth of the file
# and for the whole file (it must not grow with the file).
# Usage: bench/pkcryvex.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
mb=${VELTRO_BENCH_MB:-100}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/genaddr.sh"
if [ ! -x "$build/bin/pkcryvex_bench" ]; then
    echo "pkcryvex_bench is not built; skipped"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
rate() { awk -v mb="$1" -v s="$2" 'BEGIN { printf "%.1f", mb / s }'; }

# About 74 bytes a generated address record.
python3 "$genaddr" --records $((mb * 1000000 / 74 + 1)) --out "$work/order.txt"
head -c $(($(stat -c %s "$work/order.txt") / 10)) "$work/order.txt" >"$work/tenth.txt"
size_mb=$(awk -v b="$(stat -c %s "$work/order.txt")" 'BEGIN { printf "%.1f", b / 1000000 }')
"$build/bin/vltkeys" make --login bench --free 4 "$work/keys.key" >/dev/null

read -r _ _ _ _ _ rss_tenth < <("$build/bin/pkcryvex_bench" "$work/tenth.txt" "$work/keys.key" bench "$work")
read -r _ pack _ unpack _ rss < <("$build/bin/pkcryvex_bench" "$work/order.txt" "$work/keys.key" bench "$work")
cmp -s "$work/order.txt" "$work/order.back" || { echo "!! unpacked file differs from the order file" >&2; exit 1; }

key=$(openssl rand -hex 16)
start=$(now)
gzip -9 -c "$work/order.txt" | openssl enc -bf-ecb -K "$key" -provider legacy -provider default >"$work/peer.bin"
peer=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')

ratio=$(awk -v p="$pack" -v q="$peer" 'BEGIN { printf "%.2f", p / q }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.25) ? "erreicht" : "VERFEHLT" }')
echo "order file:      $size_mb MB"
echo "Pack:            $(rate "$size_mb" "$pack") MB/s ($pack s)"
echo "Unpack:          $(rate "$size_mb" "$unpack") MB/s ($unpack s)"
echo "peer gzip|enc:   $(rate "$size_mb" "$peer") MB/s ($peer s)"
echo "Pack / peer:     $ratio (Ziel <= 1.25: $verdict)"
echo "peak memory:     ${rss_tenth} KiB for a tenth, ${rss} KiB for the whole file"
