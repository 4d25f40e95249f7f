#!/usr/bin/env python3
"""Reads a generated delimited address file with Python's csv module, every value of every
record, and prints the record count, the seconds taken and the processor seconds taken
(the peer of reader_bench csv)."""
import csv
import sys
import time


def main():
    start = time.perf_counter()
    cpu_start = time.process_time()
    records = 0
    with open(sys.argv[1], newline="", encoding="cp1252") as f:
        for row in csv.reader(f, delimiter=";", quotechar='"', escapechar="\\", doublequote=False):
            for _ in row:
                pass
            records += 1
    print("python records %d seconds %.3f cpu_seconds %.3f"
          % (records, time.perf_counter() - start, time.process_time() - cpu_start))


if __name__ == "__main__":
    main()
