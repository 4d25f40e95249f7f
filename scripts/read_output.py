#!/usr/bin/env python3
"""Reads an output file of the program with a reader of its own (the end-to-end tests
check the program's files with it, the demo shows them).

  read_output.py FORMAT PATH [NAME ...] [--head N] [--layout] [--widths W,W,...]

FORMAT is the output format index (0 dBase II, 1 dBase III, 2 text fixed, 3 text
delimited, 4 database table). Prints one line per record: the values of the named
columns joined by "|", in UTF-8; without names, a first line with all column names and
then all values. The fixed-width format has no column names; there each line gives only
its leading number (the record number comes first), or with --widths its values cut at
those widths. --head N stops after N records. --layout (dBase only) prints, instead of
the names line, the file's layout as its header states it: "version V, N records of L
bytes, H bytes before them" and the fields as "NAME:TYPE:WIDTH" joined by "|".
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


def fixed(path, widths=None):
    for line in open(path, encoding="cp1252", newline=""):
        line = line.rstrip("\r\n")
        if widths:
            cut = [sum(widths[:i]) for i in range(len(widths) + 1)]
            yield {"": "|".join(line[a:b].rstrip(" ") for a, b in zip(cut, cut[1:]))}
            continue
        number = re.match(r" *(\d+)", line)
        yield {"": number.group(1) if number else line}


# The layout a dBase header states, read from its bytes: dBase II keeps the count in
# 16 bits at 1, the record length at 6 and 16-byte descriptors from 8 in a 521-byte
# header; dBase III the count in 32 bits at 4, header and record length at 8 and 10, and
# 32-byte descriptors from 32. Both end the descriptors with 0x0D.
def dbase_layout(path):
    data = open(path, "rb").read()
    if data[0] == 2:
        count, header, length = int.from_bytes(data[1:3], "little"), 521, int.from_bytes(data[6:8], "little")
        at, size = 8, 16
    else:
        count, header = int.from_bytes(data[4:8], "little"), int.from_bytes(data[8:10], "little")
        length, at, size = int.from_bytes(data[10:12], "little"), 32, 32
    fields = []
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("cp1252")
        width = data[at + 11 + (1 if size == 16 else 5)]
        fields.append(f"{name}:{chr(data[at + 11])}:{width}")
        at += size
    print(f"version {data[0]}, {count} records of {length} bytes, {header} bytes before them")
    print("|".join(fields))


def main(fmt, path, names, head, layout, widths):
    readers = [dbase2, dbase3, lambda p: fixed(p, widths), delimited, table]
    if layout and fmt in ("0", "1"):
        dbase_layout(path)
    for count, record in enumerate(readers[int(fmt)](path)):
        if head is not None and count >= head:
            break
        if fmt == "2":
            print(record[""])
            continue
        if not names:
            names = list(record.keys())
            if not layout:
                print("|".join(names))
        print("|".join(record.get(name, "?") for name in names))


if __name__ == "__main__":
    args = sys.argv[3:]
    head = widths = None
    if "--head" in args:
        at = args.index("--head")
        head = int(args[at + 1])
        del args[at:at + 2]
    if "--widths" in args:
        at = args.index("--widths")
        widths = [int(w) for w in args[at + 1].split(",")]
        del args[at:at + 2]
    layout = "--layout" in args
    if layout:
        args.remove("--layout")
    main(sys.argv[1], sys.argv[2], args, head, layout, widths)
