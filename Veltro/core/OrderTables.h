#pragma once
// The two tables of the project database that the order fills: DatenAlt keeps every
// record as it was sent, DatenNeu receives the verdicts later. Both are dropped and
// created anew with their indexes and their stored query ("SelectAlt", "SelectNeu").
#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkString.h>

enum EOrderTable { orderTableAlt = 0, orderTableNeu = 1 };

// The column names of DatenAlt and DatenNeu, in column order.
extern const char* const kDatenAltColumns[12];
extern const char* const kDatenNeuColumns[18];

CPkDbTableDef OrderTableDef(EOrderTable kind);
// The text of the stored query of that kind, with the table names filled in.
CPkString OrderQuerySql(EOrderTable kind);

// Drops and creates the table of that kind and its stored query. A closed database
// logs "Datenbank ist nicht geöffnet." and returns false; an engine error is shown
// (2011 the table with its indexes, 2012 removing the old query, 2013 the new one) and returns false.
bool CreateOrderTable(CPkDbDatabase& db, EOrderTable kind);
// True when the database is open; otherwise logs "Datenbank ist nicht geöffnet.".
bool OrderDatabaseOpen(CPkDbDatabase& db);
