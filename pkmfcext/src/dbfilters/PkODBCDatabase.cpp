/*
 * Wraps one ODBC data source named by its DSN. Open connects a CPkOdbcConnection and keeps it,
 * Close drops it, and the database counts as open exactly while that connection exists. ExecuteSql
 * and QuoteName throw when nothing is open, while GetConnectString and Connection return an empty
 * string or null instead.
 */
#include <pkmfcext/PkODBCDatabase.h>

#include "PkDbFilterTexts.h"
#include "PkOdbcConnection.h"

#include <pkmfcext/PkResources.h>
#include <pktools/PkException.h>

CPkODBCDatabase::CPkODBCDatabase(const char* dsn) {
    SetName(dsn ? dsn : "");
}

CPkODBCDatabase::~CPkODBCDatabase() = default;

bool CPkODBCDatabase::Open(bool create) {
    if (create)
        CPkException::Throw(PkLoadString(40)); // "ODBC Datenbanken müssen schon angelegt sein!"
    if (IsOpen())
        return true;
    // The connection is stored only after Connect succeeded, so a failed connect leaves the
    // database closed rather than half open.
    auto connection = std::make_unique<CPkOdbcConnection>();
    connection->Connect(std::string(GetName()));
    m_pConnection = std::move(connection);
    return true;
}

bool CPkODBCDatabase::IsOpen() {
    return m_pConnection != nullptr;
}

void CPkODBCDatabase::Close() {
    m_pConnection.reset();
}

bool CPkODBCDatabase::ExecuteSql(const char* sql) {
    if (!m_pConnection)
        CPkException::Throw(pk::dbfilters::kNotOpen);
    m_pConnection->Execute(sql ? sql : "");
    return true;
}

CPkString CPkODBCDatabase::GetConnectString() {
    return m_pConnection ? CPkString(m_pConnection->ConnectString().c_str()) : CPkString();
}

std::string CPkODBCDatabase::QuoteName(const char* name) {
    if (!m_pConnection)
        CPkException::Throw(pk::dbfilters::kNotOpen);
    return m_pConnection->QuoteName(name ? name : "");
}

CPkOdbcConnection* CPkODBCDatabase::Connection() {
    return m_pConnection.get();
}
