// Stored queries of CPkDbDatabase, kept with their text in the table PkDbQueries.
#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbException.h>

#include "PkDbStatement.h"

namespace {

// Marked noreturn so QueryDef may end in this call without a return statement.
[[noreturn]] void ThrowQuery(const char* name, const char* what) {
    CPkDbException::Throw(("Die Abfrage '" + std::string(name) + "' " + what).c_str());
}

} // namespace

bool CPkDbDatabase::QueryDefExists(const char* name) {
    // A database without the table, such as one not made by Create, simply has no stored queries.
    if (!TableExists("PkDbQueries"))
        return false;
    // The Name column is declared COLLATE NOCASE, so names match without regard to case.
    CPkDbStatement select(Handle(), "SELECT 1 FROM PkDbQueries WHERE Name = ?1");
    select.Bind(1, CPkDbValue(name));
    return select.Step();
}

void CPkDbDatabase::CreateQueryDef(const char* name, const char* sql) {
    if (QueryDefExists(name))
        ThrowQuery(name, "existiert bereits.");
    // The text is checked before the table is created or the row inserted, so invalid SQL stores
    // nothing.
    CheckSql(sql);
    // Databases that lack the table get it on their first stored query.
    CPkDbStatement::ExecuteAll(Handle(), "CREATE TABLE IF NOT EXISTS PkDbQueries "
                                         "(Name TEXT PRIMARY KEY COLLATE NOCASE, SQL TEXT NOT NULL)");
    CPkDbStatement insert(Handle(), "INSERT INTO PkDbQueries (Name, SQL) VALUES (?1, ?2)");
    insert.Bind(1, CPkDbValue(name));
    insert.Bind(2, CPkDbValue(sql));
    insert.Step();
}

CPkDbQueryDef CPkDbDatabase::QueryDef(const char* name) {
    if (TableExists("PkDbQueries")) {
        CPkDbStatement select(Handle(), "SELECT Name, SQL FROM PkDbQueries WHERE Name = ?1");
        select.Bind(1, CPkDbValue(name));
        if (select.Step())
            return CPkDbQueryDef(select.Column(0).AsText().c_str(), select.Column(1).AsText().c_str());
    }
    // Reached both when the table is missing and when no row matches.
    ThrowQuery(name, "existiert nicht.");
}

void CPkDbDatabase::SetQuerySql(const char* name, const char* sql) {
    if (!QueryDefExists(name))
        ThrowQuery(name, "existiert nicht.");
    CheckSql(sql);
    CPkDbStatement update(Handle(), "UPDATE PkDbQueries SET SQL = ?2 WHERE Name = ?1");
    update.Bind(1, CPkDbValue(name));
    update.Bind(2, CPkDbValue(sql));
    update.Step();
}

void CPkDbDatabase::DeleteQueryDef(const char* name) {
    // Deleting a name that does not exist does nothing.
    if (!TableExists("PkDbQueries"))
        return;
    CPkDbStatement remove(Handle(), "DELETE FROM PkDbQueries WHERE Name = ?1");
    remove.Bind(1, CPkDbValue(name));
    remove.Step();
}

std::vector<std::string> CPkDbDatabase::QueryDefNames() {
    std::vector<std::string> names;
    if (!TableExists("PkDbQueries"))
        return names;
    // Ordering by rowid lists the queries in the order they were stored.
    CPkDbStatement select(Handle(), "SELECT Name FROM PkDbQueries ORDER BY rowid");
    while (select.Step())
        names.push_back(select.Column(0).AsText());
    return names;
}
