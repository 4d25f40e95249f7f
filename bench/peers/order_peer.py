#!/usr/bin/env python3
"""A straightforward peer of the order step, for the benchmark only.

Reads a generated address file (csv module, ';', cp1252, no header row, the generator's
column order), writes both tables of the project database with executemany in one
transaction, writes the order file (header, one line per record, trailer) and compresses
it with zlib at level 9. Prints its wall and CPU seconds.
Usage: order_peer.py ADDRESSES.csv WORKDIR
"""
import csv
import resource
import sqlite3
import sys
import time
import zlib

ALT = "Nr INTEGER PRIMARY KEY, Name, Vorname, Titel, Plz, Ort, Str, Hausnummer, Postfach, User1, User2, User3"
NEU = ("Nr INTEGER PRIMARY KEY, Name, Namenszusatz, Vorname, Plz, Ort, Str, Hausnummer, Postfach, PF_PLZ, "
       "PF_Ort, User1, User2, User3, VerStat, ErgStat, exported, VerStatDiff")
# KdNr Titel Vorname Name Firma Straße Hausnr Postfach PLZ Ort Info1 Info2 Info3
PICK = [3, 2, 1, 8, 9, 5, 6, None, 10, 11, 12]


def quote(value):
    value = value.replace("\\", "\\\\").replace('"', '\\"')
    return '"' + value + '"' if any(c in value for c in ";\r\n") else value


def main(source, work):
    db = sqlite3.connect(f"{work}/peer.db")
    db.execute(f"CREATE TABLE DatenAlt ({ALT})")
    db.execute(f"CREATE TABLE DatenNeu ({NEU})")
    alt, neu, lines = [], [], ["QuorlVeltro", "1.00"] + ["x: "] * 17 + ["Daten"]
    with open(source, newline="", encoding="cp1252") as f:
        rows = csv.reader(f, delimiter=";", quotechar='"', escapechar="\\", doublequote=False)
        for nr, row in enumerate(rows, 1):
            v = [row[i] if i is not None and i < len(row) else "" for i in PICK]
            alt.append([nr] + v)
            neu.append([nr, v[0], "", v[1], v[3], v[4], v[5], v[6], "", "", "", v[8], v[9], v[10], 9, 0, 0, 90])
            lines.append(";".join([f"{nr}:"] + [quote(x) for x in v] + ["0", "0", "0"]))
    with db:
        db.executemany("INSERT INTO DatenAlt VALUES (" + ",".join("?" * 12) + ")", alt)
        db.executemany("INSERT INTO DatenNeu VALUES (" + ",".join("?" * 18) + ")", neu)
    lines.append(f"EOF:{len(alt)},{len(lines) + 1}:EOF\r")
    text = "\r\n".join(line.replace("\n", "\r\n") for line in lines).encode("cp1252") + b"\r\n"
    with open(f"{work}/peer.txt", "wb") as out:
        out.write(text)
    with open(f"{work}/peer.z", "wb") as out:
        out.write(zlib.compress(text, 9))


if __name__ == "__main__":
    start = time.perf_counter()
    main(sys.argv[1], sys.argv[2])
    usage = resource.getrusage(resource.RUSAGE_SELF)
    print("peer seconds %.3f user %.3f sys %.3f" % (time.perf_counter() - start, usage.ru_utime, usage.ru_stime))
