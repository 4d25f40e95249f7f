/*
 * Each text is a constexpr constant built with the _cp literal from pktools, so the umlauts
 * written in the source reach the user in the encoding the filters use.
 */
#pragma once
// The user-visible texts of the database readers and writers (code page 1252).
#include <pktools/PkCp1252.h>

namespace pk::dbfilters {

inline constexpr auto kOdbcNoCreate = "ODBC Datenbanken müssen schon angelegt sein!"_cp;
inline constexpr auto kUnknownColumnType = "Unbekannter Spaltentyp!"_cp;
inline constexpr auto kExcelUnreadable =
    "Diese Excel-Datei kann nicht gelesen werden. Falls die Datei durch ein Passwort geschützt ist, "
    "heben Sie diesen Passwortschutz in Excel auf."_cp;
inline constexpr auto kPasswordTitle = "Passwort eingeben"_cp;
// AskPassword fills the %s with the database path.
inline constexpr auto kPasswordText =
    "Die Datenbank '%s'\nist durch ein Passwort geschützt.\nBitte geben Sie das korrekte Passwort ein:"_cp;
inline constexpr auto kReadOnlyDatabase = "Diese Datenbank kann nur gelesen werden."_cp;
inline constexpr auto kNotOpen = "Die Datenbank ist nicht geöffnet."_cp;

} // namespace pk::dbfilters
