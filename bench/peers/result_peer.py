#!/usr/bin/env python3
"""A straightforward peer of the result step, for the benchmark only.

Reads a plain result file (header up to the line "Daten", then records of 17 fields
separated by ';' up to "EOF:"), updates the rows of DatenNeu in the peer's project
database (made by order_peer.py) by their number in one transaction, then selects all
rows joined with DatenAlt and writes them with the csv module (';', '"', backslash).
Prints "import SECONDS write SECONDS records N".
Usage: result_peer.py RESULT.txt WORKDIR OUTPUT.csv
"""
import csv
import sqlite3
import sys
import time

COLUMNS = ["Name", "Namenszusatz", "Vorname", "Plz", "Ort", "Str", "Hausnummer", "Postfach", "PF_PLZ",
           "PF_Ort", "User1", "User2", "User3", "VerStat", "ErgStat", "VerStatDiff"]
SELECT = ("SELECT n.Nr, n.Name, n.Namenszusatz, n.Vorname, a.Titel, n.Str, n.Hausnummer, n.Plz, n.Ort, "
          "n.Postfach, n.PF_PLZ, n.PF_Ort, n.User1, n.User2, n.User3, n.VerStatDiff, n.ErgStat "
          "FROM DatenNeu AS n, DatenAlt AS a WHERE a.Nr = n.Nr")


def records(path):
    with open(path, newline="", encoding="cp1252") as f:
        for line in f:
            if line.startswith("Daten"):
                break
        for row in csv.reader(f, delimiter=";", quotechar='"', escapechar="\\"):
            if row and row[0].startswith("EOF:"):
                break
            row += [""] * (17 - len(row))
            number = int(row[0].rstrip(":"))
            values = row[1:14] + [int(v or 0) for v in row[14:17]]
            yield values + [number]


def main(result, work, output):
    db = sqlite3.connect(f"{work}/peer.db")
    start = time.perf_counter()
    update = "UPDATE DatenNeu SET " + ", ".join(f"{c} = ?" for c in COLUMNS) + ", exported = 0 WHERE Nr = ?"
    with db:
        db.executemany(update, records(result))
    imported = time.perf_counter()
    count = 0
    with open(output, "w", newline="", encoding="cp1252", errors="replace") as out:
        writer = csv.writer(out, delimiter=";", quotechar='"', escapechar="\\", lineterminator="\r\n")
        for row in db.execute(SELECT):
            writer.writerow(row)
            count += 1
    with db:
        db.execute("UPDATE DatenNeu SET exported = 1")
    written = time.perf_counter()
    print(f"import {imported - start:.3f} write {written - imported:.3f} records {count}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
