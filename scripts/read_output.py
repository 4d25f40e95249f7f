#!/usr/bin/env python3
"""Reads an output file of the program with a reader of its own (the end-to-end tests
check the program's files with it, the demo shows them).

  read_output.py FORMAT PATH [NAME ...] [--head N]

FORMAT is the output format index (0 dBase II, 1 dBase III, 2 text fixed, 3 text
delimited, 4 database table). Prints one line per record: the values of the named
columns joined by "|", in UTF-8; without names, a first line with all column names and
then all values. The fixed-width format has no column names; there each line gives only
its leading number (the record number comes first). --head N stops after N records.
"""
import csv
import re
import sqlite3
import subprocess
import sys


def delimited(path):
    with open(path, newline="", encoding="cp1252") as f:
        yield from csv.DictReader(f, delimiter=";", quotechar='"', escapechar="\\")


# dBase files hold their texts in code page 850, as dBase programs expect.
# dBase III by the dump tool of the shapefile library, one "NAME: value" line per field.
def dbase3(path):
    text = subprocess.run(["dbfdump", "-m", path], check=True, capture_output=True).stdout
    record = None
    for line in text.decode("cp850").split("\n"):
        if line.startswith("Record: "):
            record = {}
        elif ": " in line and record is not None:
            name, value = line.split(": ", 1)
            value = value.rstrip(" ")
            record[name] = "" if value == "(NULL)" else value
        elif not line and record:
            yield record
            record = None
    if record:
        yield record


# dBase II (the dump tool cannot read it): 521-byte header with 16-byte field
# descriptors ending in 0x0D, then fixed records after a one-byte deletion flag.
def dbase2(path):
    data = open(path, "rb").read()
    count = int.from_bytes(data[1:3], "little")
    length = int.from_bytes(data[6:8], "little")
    fields, at = [], 8
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("cp1252")
        fields.append((name, data[at + 12]))
        at += 16
    for r in range(count):
        row = data[521 + r * length:521 + (r + 1) * length]
        record, pos = {}, 1
        for name, width in fields:
            record[name] = row[pos:pos + width].decode("cp850").rstrip(" ")
            pos += width
        yield record


def table(path):
    db = sqlite3.connect(path)
    db.row_factory = sqlite3.Row
    name = db.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'MSys%' "
                      "AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'PkDb%' ORDER BY rowid DESC").fetchone()[0]
    for row in db.execute(f'SELECT * FROM "{name}"'):
        # The table's column names cannot hold "-"; the writer puts "_" there.
        yield {key.replace("_", "-"): "" if row[key] is None else str(row[key]) for key in row.keys()}


def fixed(path):
    for line in open(path, encoding="cp1252", newline=""):
        number = re.match(r" *(\d+)", line)
        yield {"": number.group(1) if number else line.rstrip("\r\n")}


def main(fmt, path, names, head):
    readers = [dbase2, dbase3, fixed, delimited, table]
    for count, record in enumerate(readers[int(fmt)](path)):
        if head is not None and count >= head:
            break
        if fmt == "2":
            print(record[""])
            continue
        if not names:
            names = list(record.keys())
            print("|".join(names))
        print("|".join(record.get(name, "?") for name in names))


if __name__ == "__main__":
    args = sys.argv[3:]
    head = None
    if "--head" in args:
        at = args.index("--head")
        head = int(args[at + 1])
        del args[at:at + 2]
    main(sys.argv[1], sys.argv[2], args, head)
