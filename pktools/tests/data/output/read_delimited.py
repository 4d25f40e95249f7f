"""Reads a delimited file with Python's csv module (delimiter ';', quote '"', escape
backslash, no doubled quotes) and prints one line per record: the values' bytes in hex,
separated by '|'."""
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as handle:
    reader = csv.reader(handle, delimiter=";", quotechar='"', escapechar="\\", doublequote=False)
    for row in reader:
        print("|".join(value.encode("latin-1").hex() for value in row))
