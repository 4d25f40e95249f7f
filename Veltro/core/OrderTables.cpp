/*
 * Defines DatenAlt and DatenNeu and their stored queries, and rebuilds them in a project database.
 * OrderTableDef turns the column name arrays into field definitions: long for a fixed set of
 * names, text for the rest. It also adds indexes, on Nr in both tables and on the status columns
 * in DatenNeu. OrderQuerySql gives the text of each stored query. CreateOrderTable drops and
 * recreates the table, then replaces its query, and each stage shows its own message on an engine
 * error.
 */
#include "OrderTables.h"

#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>

#include <string>

// The array sizes must match the counts 12 and 18 passed to AddColumns in OrderTableDef.
const char* const kDatenAltColumns[12] = {"Nr",  "Name",       "Vorname",  "Titel", "Plz",   "Ort",
                                          "Str", "Hausnummer", "Postfach", "User1", "User2", "User3"};
const char* const kDatenNeuColumns[18] = {"Nr",      "Name",     "Namenszusatz", "Vorname",  "Plz",
                                          "Ort",     "Str",      "Hausnummer",   "Postfach", "PF_PLZ",
                                          "PF_Ort",  "User1",    "User2",        "User3",    "VerStat",
                                          "ErgStat", "exported", "VerStatDiff"};

namespace {

// Both arrays are indexed by EOrderTable: orderTableAlt is 0 and orderTableNeu is 1.
constexpr const char* kTableNames[2] = {"DatenAlt", "DatenNeu"};
constexpr const char* kQueryNames[2] = {"SelectAlt", "SelectNeu"};

bool IsLongColumn(const char* name) {
    // Names are compared exactly and case-sensitively: "Nr" becomes a long field, while "Plz" or
    // "nr" would become text.
    static const char* const longs[] = {"Nr", "VerStat", "ErgStat", "exported", "VerStatDiff"};
    for (const char* l : longs)
        if (std::string(l) == name)
            return true;
    return false;
}

void AddColumns(CPkDbTableDef& table, const char* const* columns, int count) {
    for (int i = 0; i < count; ++i)
        table.Add(IsLongColumn(columns[i]) ? CPkDbFieldDef::Long(columns[i])
                                           : CPkDbFieldDef::Text(columns[i]));
}

// Shows the engine's text under the id and reports failure.
bool EngineError(int id, CPkException* e) {
    CPkExceptionGuard guard(e);
    PkBatchMessageBox(id, IDOK, guard->Message(), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

CPkDbTableDef OrderTableDef(EOrderTable kind) {
    CPkDbTableDef table(kTableNames[kind]);
    if (kind == orderTableAlt) {
        AddColumns(table, kDatenAltColumns, 12);
        table.Add(CPkDbIndexDef::On("idxalt", "Nr", true, true, true));
        return table;
    }
    AddColumns(table, kDatenNeuColumns, 18);
    table.Add(CPkDbIndexDef::On("idxneu1", "Nr", true, true, true));
    table.Add(CPkDbIndexDef::On("idxneu2", "VerStat", false, false, true));
    table.Add(CPkDbIndexDef::On("idxneu3", "ErgStat", false, false, true));
    table.Add(CPkDbIndexDef::On("idxneu4", "VerStatDiff", false, false, false, true));
    return table;
}

CPkString OrderQuerySql(EOrderTable kind) {
    CPkString sql;
    if (kind == orderTableAlt) {
        // The DatenAlt query takes one LONG parameter and selects the row whose Nr equals it.
        sql.Format("PARAMETERS [NrParam] LONG; SELECT * FROM %s WHERE [Nr] = [NrParam]", kTableNames[0]);
        return sql;
    }
    // DatenNeu is joined to DatenAlt on Nr to add Titel, which only DatenAlt has. A DatenNeu row
    // without a matching DatenAlt row is left out.
    sql.Format(
        "SELECT [n].[Nr], [n].[Name], [n].[Namenszusatz], [n].[Vorname], [n].[Plz], [n].[Ort], [n].[Str], "
        "[n].[Hausnummer], [n].[Postfach], [n].[PF_PLZ], [n].[PF_Ort], [n].[User1], [n].[User2], "
        "[n].[User3], [n].[VerStat], [n].[ErgStat], [n].[exported], [a].[Titel], [n].[VerStatDiff] "
        "FROM %s AS n, %s AS a WHERE [a].[Nr]=[n].[Nr]",
        kTableNames[1], kTableNames[0]);
    return sql;
}

bool OrderDatabaseOpen(CPkDbDatabase& db) {
    // The open check is repeated at the return, so the result reflects the state at that moment.
    if (!db.IsOpen())
        _theLog << "Datenbank ist nicht geöffnet."_cp << CPkLog::endl;
    return db.IsOpen();
}

bool CreateOrderTable(CPkDbDatabase& db, EOrderTable kind) {
    if (!OrderDatabaseOpen(db))
        return false;
    try {
        // Dropping and creating share one handler and message 2011. The query is replaced only
        // after the table exists, and a failure there leaves the new table in place.
        db.DropTable(kTableNames[kind]);
        db.CreateTable(OrderTableDef(kind));
    } catch (CPkException* e) {
        // EngineError always returns false, so each handler shows the message and also ends the
        // call.
        return EngineError(2011, e);
    }
    try {
        db.DeleteQueryDef(kQueryNames[kind]);
    } catch (CPkException* e) {
        return EngineError(2012, e);
    }
    try {
        db.CreateQueryDef(kQueryNames[kind], OrderQuerySql(kind));
    } catch (CPkException* e) {
        return EngineError(2013, e);
    }
    return true;
}
