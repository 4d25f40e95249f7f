#pragma once
// The project database "VltDb.mdb" in the project directory: its creation and the
// upgrade of a database written by an older program.
#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkString.h>

constexpr const char* kProjectDatabaseFile = "VltDb.mdb";
constexpr const char* kProjectDatabaseLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";
constexpr const char* kTableAlt = "DatenAlt";
constexpr const char* kTableNeu = "DatenNeu";

// The stored query "SelectNeu" as the result view and the output read it: the columns of
// DatenNeu joined with Titel of DatenAlt (18th column), then VerStatDiff.
CPkString SelectNeuSql();

// Closes db, replaces an existing database file of the project directory (which ends
// in "/") by a new, empty one and leaves it open. Throws CPkDbException* on failure.
void CreateProjectDatabase(CPkDbDatabase& db, const char* projectDirectory);

// A DatenNeu without the column VerStatDiff gets it (every row set to resetValue), its
// index "idxneu4" and the current "SelectNeu", all in one transaction. Returns true when
// it upgraded; throws CPkDbException* on an engine error, leaving the database as it was.
bool UpgradeProjectDatabase(CPkDbDatabase& db, int resetValue);
