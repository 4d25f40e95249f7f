#!/usr/bin/env bash
# A first run of the whole road, headless: a key file, a master project for the sample
# address file in demo/, the order (batch job 1), the service simulator, the result
# import and the output file (batch job 2). Everything it writes stays in <build>/demo;
# the user's own settings are not touched. DEMO_WORK=DIR puts it elsewhere.
#
#   scripts/demo.sh [build directory]     (make demo calls it with "build")
#
# Options through the environment: DEMO_FORMAT=0..4 chooses the output format
# (0 dBase II, 1 dBase III, 2 text fixed, 3 text delimited (default), 4 database table);
# DEMO_QUIET=1 prints only the paths.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
bin=$build/bin
work=${DEMO_WORK:-$build/demo}
format=${DEMO_FORMAT:-3}
extensions=(dbf dbf dat csv mdb)

for program in Veltro vltkeys vltservice; do
    if [ ! -x "$bin/$program" ]; then
        echo "demo: $bin/$program fehlt - bitte zuerst 'make build' ausführen." >&2
        exit 1
    fi
done

say() { [ "${DEMO_QUIET:-0}" = 1 ] || echo "$@"; }
fail() {
    echo "demo: $1" >&2
    [ -f "$work/programm/Veltro.log" ] && tail -n 15 "$work/programm/Veltro.log" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/config/Norvane" "$work/programm" "$work/projekte/Demo" "$work/dienst"
cp "$bin/Stati.txt" "$work/programm/Stati.txt"
export XDG_CONFIG_HOME=$work/config VELTRO_PROGRAM_DIR=$work/programm/ QT_QPA_PLATFORM=offscreen

# The customer's key file (keys to pack orders, and keys marked "A" for the results)
# and the service's plain copy of the same keys.
"$bin/vltkeys" make --login demo --free 5 --decrypt 5 --service "$work/dienst/schluessel.txt" \
    "$work/kunde.key" >/dev/null || fail "vltkeys konnte die Schlüsseldatei nicht anlegen."
printf '[Settings]\r\nKeyFile=%s\r\n\r\n[User]\r\nUsername=demo\r\nName=Demo\r\nOrt=Musterstadt\r\n\r\n' \
    "$work/kunde.key" >"$work/config/Norvane/Veltro.ini"

# The master project: the sample file is delimited by ";" with a header line; its columns
# KdNr, Titel, Vorname, Name, Firma, Straße, Hausnr, Postfach, PLZ, Ort, Info1, Info2, Info3
# are assigned to user field 1, title, first name, name, (unused: a company column cannot
# be assigned beside a name column), street, house number, (unused), postcode, town, user
# fields 2 and 3, (unused).
cp "$here/demo/adressen.csv" "$work/adressen.csv"
printf '%s\r\n' "[Norvane Veltro]" "VersionHigh=1" "VersionMiddle=2" "VersionLow=0" "" \
    "[Document]" "ProjectID=20261207-001" "state=1" "InputFilterType=4" "" \
    "[InputFilter]" "delimiter=59" "encloser=34" "escape=92" "columns=13" "firstRowHasNames=1" "" \
    "[Configuration]" "ColumnValues=12:4:2:1:0:9:10:0:7:8:13:14:0:" "AddPostfach=0" "FormatStr=0" "" \
    "[OutputStructure]" "FileFormat=$format" "" >"$work/projekte/Demo/Projekt.vlt"

order=$work/auftrag.dat
result=$work/ergebnis.dat
output=$work/ausgabe.${extensions[$format]}

say "1. Auftrag erstellen (Stapelauftrag 1) ..."
"$bin/Veltro" -auftrag "$work/projekte/Demo" -eingabe "$work/adressen.csv" -ausgabe "$order" -minwin \
    || fail "Stapelauftrag 1 ist fehlgeschlagen."
say "2. Prüfdienst (vltservice) ..."
"$bin/vltservice" --auftrag "$order" --ergebnis "$result" --stati "$bin/Stati.txt" \
    --schluessel "$work/dienst/schluessel.txt" || fail "vltservice ist fehlgeschlagen."
say "3. Ergebnis einspielen und Ausgabedatei schreiben (Stapelauftrag 2) ..."
"$bin/Veltro" -ergebnis -eingabe "$result" -ausgabe "$output" -minwin \
    || fail "Stapelauftrag 2 ist fehlgeschlagen."

say ""
echo "Auftragsdatei:   $order"
echo "Ergebnisdatei:   $result"
echo "Ausgabedatei:    $output"
echo "Projekte:        $work/projekte/Demo"
echo "Protokoll:       $work/programm/Veltro.log"
echo "Einstellungen:   $work/config/Norvane/Veltro.ini"
if [ "${DEMO_QUIET:-0}" != 1 ]; then
    echo ""
    echo "Die ersten Zeilen der Ausgabedatei:"
    if [ "$format" = 3 ] || [ "$format" = 2 ]; then
        head -n 6 "$output" | iconv -f CP1252 -t UTF-8
    else
        python3 "$here/scripts/read_output.py" "$format" "$output" --head 5
    fi
fi
