#!/usr/bin/env python3
"""A straightforward peer of the order step, for the benchmark only.

Reads a generated address file (csv module, ';', cp1252, first row the column names),
writes both tables of the project database with executemany in one transaction,
writes the order file (header, one line per record, trailer) and compresses it with
zlib at level 9. Usage: order_peer.py ADDRESSES.csv WORKDIR
"""
import csv
import sqlite3
import sys
import zlib

ALT = "Nr INTEGER PRIMARY KEY, Name, Vorname, Titel, Plz, Ort, Str, Hausnummer, Postfach, User1, User2, User3"
NEU = ("Nr INTEGER PRIMARY KEY, Name, Namenszusatz, Vorname, Plz, Ort, Str, Hausnummer, Postfach, PF_PLZ, "
       "PF_Ort, User1, User2, User3, VerStat, ErgStat, exported, VerStatDiff")


def quote(value):
    value = value.replace("\\", "\\\\").replace('"', '\\"')
    return '"' + value + '"' if any(c in value for c in ";\r\n") else value


def main(source, work):
    db = sqlite3.connect(f"{work}/peer.db")
    db.execute(f"CREATE TABLE DatenAlt ({ALT})")
    db.execute(f"CREATE TABLE DatenNeu ({NEU})")
    alt, neu, lines = [], [], ["QuorlVeltro", "1.00"] + ["x: "] * 17 + ["Daten"]
    with open(source, newline="", encoding="cp1252") as f:
        rows = csv.reader(f, delimiter=";", quotechar='"', escapechar="\\")
        names = next(rows)
        col = {n: i for i, n in enumerate(names)}
        pick = [col["Name"], col["Vorname"], col["Titel"], col["PLZ"], col["Ort"], col["Straße"],
                col["Hausnr"], None, col["Info1"], col["Info2"], col["Info3"]]
        for nr, row in enumerate(rows, 1):
            v = [row[i] if i is not None else "" for i in pick]
            alt.append([nr] + v)
            neu.append([nr, v[0], "", v[1], v[3], v[4], v[5], v[6], "", "", "", v[8], v[9], v[10], 9, 0, 0, 90])
            lines.append(";".join([f"{nr}:"] + [quote(x) for x in v] + ["0", "0", "0"]))
    with db:
        db.executemany("INSERT INTO DatenAlt VALUES (" + ",".join("?" * 12) + ")", alt)
        db.executemany("INSERT INTO DatenNeu VALUES (" + ",".join("?" * 18) + ")", neu)
    lines.append(f"EOF:{len(alt)},{len(lines) + 1}:EOF\r")
    text = "\r\n".join(lines).encode("cp1252") + b"\r\n"
    with open(f"{work}/peer.txt", "wb") as out:
        out.write(text)
    with open(f"{work}/peer.z", "wb") as out:
        out.write(zlib.compress(text, 9))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
