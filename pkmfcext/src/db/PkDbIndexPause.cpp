#include <pkmfcext/PkDbIndexPause.h>

#include "PkDbStatement.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbException.h>
#include <pktools/PkEncoding.h>

#include <sqlite3.h>

// Drops a table's indexes inside an open transaction and recreates them from their saved CREATE
// statements when Resume is called. Only indexes with a stored statement are listed, and unique
// ones are kept unless kind is all.
CPkDbIndexPause::CPkDbIndexPause(CPkDbDatabase& db, const char* table, which kind) : m_Db(db) {
    // Without an open transaction the constructor throws with SQLITE_MISUSE.
    if (db.TransactionDepth() == 0)
        CPkDbException::Throw("Indizes werden nur innerhalb einer Transaktion ausgesetzt.", SQLITE_MISUSE,
                              "");
    // Indexes that SQLite made itself have no statement; unique ones keep guarding
    // unless all are set aside.
    CPkDbStatement list(db.Handle(),
                        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                        "tbl_name = ?1 AND sql IS NOT NULL AND (?2 OR sql NOT LIKE 'CREATE UNIQUE%')");
    list.Bind(1, CPkDbValue(table));
    list.Bind(2, CPkDbValue(kind == all ? 1 : 0));
    // Names are gathered first and dropped only after the listing has run to its end, so the
    // schema does not change under the running query.
    std::vector<std::string> names;
    while (list.Step()) {
        names.push_back(list.ColumnUtf8(0));
        m_Definitions.push_back(list.ColumnUtf8(1));
    }
    for (const std::string& name : names)
        CPkDbStatement::ExecuteAll(db.Handle(), "DROP INDEX " + PkDbQuote(name));
}

void CPkDbIndexPause::Resume() {
    for (const std::string& definition : m_Definitions)
        CPkDbStatement::ExecuteAll(m_Db.Handle(), definition);
    // Cleared so a second Resume recreates nothing.
    m_Definitions.clear();
}
