"""Helper of the writer benchmark.

  output_peer.py pool GENADDR OUT N   writes N generated address rows of 15 columns (the
                                      13 address columns and two status columns), values
                                      separated by 0x1F, rows by 0x1E, in code page 1252
  output_peer.py csv POOL ROWS OUT    writes ROWS rows, cycling through the pool, with
                                      Python's csv writer (delimiter ';', quote '"',
                                      escape backslash) and prints "cpu-seconds bytes"
"""
import csv
import io
import subprocess
import sys
import time


def make_pool(genaddr, out, count):
    text = subprocess.run([sys.executable, genaddr, "--records", str(count), "--format", "csv",
                           "--newline-rate", "0", "--out", "-"],
                          check=True, capture_output=True).stdout.decode("cp1252")
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"', escapechar="\\"))
    with open(out, "wb") as handle:
        for number, row in enumerate(rows):
            row = row + [str(number % 7), "1%02d" % (number % 13)]
            handle.write("\x1f".join(row).encode("cp1252") + b"\x1e")


def write_csv(pool, count, out):
    with open(pool, "rb") as handle:
        rows = [r.decode("cp1252").split("\x1f") for r in handle.read().split(b"\x1e") if r]
    start = time.process_time()
    with open(out, "w", newline="", encoding="cp1252") as handle:
        writer = csv.writer(handle, delimiter=";", quotechar='"', escapechar="\\", doublequote=False,
                            lineterminator="\r\n")
        for i in range(count):
            writer.writerow(rows[i % len(rows)])
    seconds = time.process_time() - start
    with open(out, "rb") as handle:
        size = handle.seek(0, 2)
    print("%.6f %d" % (seconds, size))


if sys.argv[1] == "pool":
    make_pool(sys.argv[2], sys.argv[3], int(sys.argv[4]))
else:
    write_csv(sys.argv[2], int(sys.argv[3]), sys.argv[4])
