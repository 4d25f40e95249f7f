/*
 * Writes the output rows into a new table of an ODBC data source. Init recreates the table inside
 * a transaction and prepares one insert statement. WriteRow binds and executes that statement for
 * each row, and Finish commits. The destructor rolls back whatever Finish did not commit. The
 * database is either given from outside or, with UseDB(dsn), owned by the filter until ReleaseDB.
 */
#include <pkmfcext/PkODBCDatabase.h>
#include <pkmfcext/PkODBCOutputFilter.h>

#include "PkOdbcStatement.h"
#include "PkOutputTable.h"

#include <pktools/PkException.h>

#include <cstdlib>

namespace {

// Adapter handed to CPkOutputTableSql with the connection as its context, so the generated
// statements quote names with the driver's quote character.
std::string QuoteFor(void* context, const std::string& name) {
    return static_cast<CPkOdbcConnection*>(context)->QuoteName(name);
}

} // namespace

CPkOutputFilterODBC::CPkOutputFilterODBC() = default;

CPkOutputFilterODBC::~CPkOutputFilterODBC() {
    // The insert statement is freed first. Then the open transaction is rolled back, so rows that
    // Finish never committed are discarded.
    m_pInsert.reset();
    if (CPkODBCDatabase* source = Source(); source && source->Connection())
        source->Connection()->Rollback();
}

CPkODBCDatabase* CPkOutputFilterODBC::Source() {
    return dynamic_cast<CPkODBCDatabase*>(m_pDatabase);
}

bool CPkOutputFilterODBC::Init() {
    CPkOutputFilterDB::Init();
    CPkODBCDatabase* source = Source();
    if (!source || !source->Connection() || GetTableName().IsEmpty())
        return false;
    CPkOdbcConnection& connection = *source->Connection();
    m_pInsert.reset();
    // A transaction left over from an earlier Init is rolled back first, because Begin does
    // nothing while a transaction is open.
    connection.Rollback();
    CPkOutputTableSql sql(static_cast<const char*>(GetTableName()), PkOutputColumns(*this), QuoteFor,
                          &connection);
    // Dropped inside the transaction, so that the old table stays until the new one is
    // complete; only an existing table is dropped, because a failed statement ends the
    // transaction on some servers.
    connection.Begin();
    if (connection.TableExists(static_cast<const char*>(GetTableName())))
        connection.Execute(sql.Drop());
    connection.Execute(sql.Create());
    for (int n = 0; n < NumCols(); ++n)
        if (GetIndexed(n))
            CreateIndex(n);
    m_pInsert = std::make_unique<CPkOdbcStatement>(connection);
    m_pInsert->Prepare(sql.Insert(), NumCols());
    return true;
}

void CPkOutputFilterODBC::CreateIndex(int n) {
    CPkOdbcConnection& connection = *Source()->Connection();
    std::string table = static_cast<const char*>(GetTableName());
    CPkString column;
    GetColumnName(n, column);
    connection.Execute("create index " + connection.QuoteName(PkOutputIndexName(table, n)) + " on " +
                       connection.QuoteName(table) + "(" +
                       connection.QuoteName(static_cast<const char*>(column)) + ")");
}

bool CPkOutputFilterODBC::WriteRow(CPkString*) {
    if (!m_pInsert)
        return false;
    for (int i = 0; i < NumCols(); ++i) {
        const char* value = RowValue(i);
        // Only integer columns are bound as numbers, and an empty integer value becomes NULL. For
        // example "42" is bound as 42 and "" as NULL.
        if (GetType(i) != dbInteger)
            m_pInsert->SetText(i, value);
        else if (*value == '\0')
            m_pInsert->SetNull(i);
        else
            m_pInsert->SetInteger(i, std::atol(value));
    }
    m_pInsert->Execute();
    return true;
}

void CPkOutputFilterODBC::Finish() {
    // Committing ends the transaction that Init began, so the new table and its rows become
    // visible together. Without an open transaction Commit does nothing.
    m_pInsert.reset();
    if (CPkODBCDatabase* source = Source(); source && source->Connection())
        source->Connection()->Commit();
}

void CPkOutputFilterODBC::ReleaseFile() {
    Finish();
}

void CPkOutputFilterODBC::WriteConfig(CPkConfigFile& config, const CPkString& section) {
    PkWriteOutputTableConfig(*this, config, section);
}

void CPkOutputFilterODBC::ReadConfig(CPkConfigFile& config, const CPkString& section) {
    PkReadOutputTableConfig(*this, config, section);
}

void CPkOutputFilterODBC::UseDB(CPkDatabase* db) {
    ReleaseDB();
    CPkOutputFilterDB::UseDB(db);
}

void CPkOutputFilterODBC::UseDB(const char* dsn) {
    ReleaseDB();
    m_pOwnDatabase = std::make_unique<CPkODBCDatabase>(dsn);
    CPkOutputFilterDB::UseDB(m_pOwnDatabase.get());
}

// Finish runs first and commits what was written while the database is still reachable. The owned
// database is freed only after the base class has stopped using it.
void CPkOutputFilterODBC::ReleaseDB() {
    Finish();
    CPkOutputFilterDB::ReleaseDB();
    m_pOwnDatabase.reset();
}
