/*
 * Holds the ODBC environment and connection handles of one connection and turns each failing call
 * into a CPkException* that carries the driver's diagnostic text. Connect builds a DSN connect
 * string, connects without prompting and reads the identifier quote that QuoteName uses. Begin
 * switches auto-commit off. Commit or Rollback end the transaction through EndTransaction, which
 * switches auto-commit back on. Disconnect rolls back an open transaction first, and Execute and
 * TableExists each allocate and free their own statement handle.
 */
#include "PkOdbcConnection.h"

#include <pktools/PkException.h>

namespace {

bool Failed(SQLRETURN rc) {
    // SQL_NO_DATA counts as success, for example for a statement that affected no rows.
    return rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA;
}

// A value of a connect string attribute, in braces when it holds characters that would
// end or open one.
std::string ConnectValue(const std::string& value) {
    // A value without those characters goes through unchanged. Otherwise it is braced and each
    // closing brace is doubled, so a;b}c becomes {a;b}}c}.
    if (value.find_first_of(";{}=") == std::string::npos)
        return value;
    std::string braced = "{";
    for (char c : value)
        braced += c == '}' ? std::string("}}") : std::string(1, c);
    return braced + "}";
}

} // namespace

CPkOdbcConnection::CPkOdbcConnection() {
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_hEnv);
    if (Failed(rc))
        CPkException::Throw("ODBC: Der Treibermanager kann nicht initialisiert werden.");
    // ODBC 3 behaviour has to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(m_hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    rc = SQLAllocHandle(SQL_HANDLE_DBC, m_hEnv, &m_hDbc);
    if (Failed(rc)) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
        CPkException::Throw("ODBC: Der Treibermanager kann nicht initialisiert werden.");
    }
}

CPkOdbcConnection::~CPkOdbcConnection() {
    Disconnect();
    SQLFreeHandle(SQL_HANDLE_DBC, m_hDbc);
    SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
}

void CPkOdbcConnection::Connect(const std::string& dsn1252) {
    // Any earlier connection is closed first, which rolls back its open transaction.
    Disconnect();
    PkWideText in = PkOdbcWide("DSN=" + ConnectValue(dsn1252) + ";");
    SQLWCHAR out[2048];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc = SQLDriverConnectW(m_hDbc, nullptr, in.data(), static_cast<SQLSMALLINT>(in.size()), out,
                                     static_cast<SQLSMALLINT>(sizeof out / sizeof out[0]), &outLength,
                                     SQL_DRIVER_NOPROMPT);
    Check(rc, SQL_HANDLE_DBC, m_hDbc, "SQLDriverConnect");
    m_bConnected = true;
    // outLength is the length the driver wanted, which can exceed the buffer, so it is capped to
    // leave room for the terminator.
    size_t length = std::min<size_t>(outLength, sizeof out / sizeof out[0] - 1);
    m_ConnectString = PkOdbcNarrow(out, length);
    ReadQuoteChar();
}

void CPkOdbcConnection::ReadQuoteChar() {
    char quote[8] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetInfo(m_hDbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length);
    // A driver without identifier quotes ("" or " ") gets the standard quote anyway:
    // an unquoted name from outside is never pasted into SQL.
    m_Quote = !Failed(rc) && quote[0] != ' ' && quote[0] != 0 ? std::string(1, quote[0]) : "\"";
}

void CPkOdbcConnection::Disconnect() {
    if (!m_bConnected)
        return;
    // EndTransaction also switches auto-commit back on before the disconnect.
    if (m_bInTransaction)
        EndTransaction(SQL_ROLLBACK);
    SQLDisconnect(m_hDbc);
    m_bConnected = false;
    m_ConnectString.clear();
}

void CPkOdbcConnection::Execute(const std::string& sql1252) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, m_hDbc, &statement), SQL_HANDLE_DBC, m_hDbc, "SQLAllocHandle");
    PkWideText sql = PkOdbcWide(sql1252);
    SQLRETURN rc = SQLExecDirectW(statement, sql.data(), static_cast<SQLINTEGER>(sql.size()));
    // The diagnostics are read before the handle is freed, because they belong to that handle.
    std::string error = Failed(rc) ? Diagnostics(SQL_HANDLE_STMT, statement) : std::string();
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (Failed(rc))
        CPkException::Throw(error.c_str());
}

std::string CPkOdbcConnection::QuoteName(const std::string& name1252) const {
    std::string quoted = m_Quote;
    // With the quote " the name a"b becomes "a""b".
    for (char c : name1252)
        quoted += c == m_Quote[0] ? m_Quote + m_Quote : std::string(1, c);
    return quoted + m_Quote;
}

void CPkOdbcConnection::Begin() {
    if (m_bInTransaction)
        return;
    SQLRETURN rc = SQLSetConnectAttr(m_hDbc, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    Check(rc, SQL_HANDLE_DBC, m_hDbc, "SQLSetConnectAttr");
    m_bInTransaction = true;
}

void CPkOdbcConnection::Commit() {
    EndTransaction(SQL_COMMIT);
}

void CPkOdbcConnection::Rollback() {
    EndTransaction(SQL_ROLLBACK);
}

void CPkOdbcConnection::EndTransaction(SQLSMALLINT completion) {
    if (!m_bInTransaction)
        return;
    // The flag is cleared before SQLEndTran, so a failed end still leaves no transaction marked
    // open. Auto-commit is switched back on even after a failure, and only then is the error
    // thrown.
    m_bInTransaction = false;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hDbc, completion);
    std::string error = Failed(rc) ? Diagnostics(SQL_HANDLE_DBC, m_hDbc) : std::string();
    SQLSetConnectAttr(m_hDbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    if (Failed(rc))
        CPkException::Throw(error.c_str());
}

void CPkOdbcConnection::Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    if (!Failed(rc))
        return;
    std::string text = Diagnostics(handleType, handle);
    // A failure without any diagnostic record still throws, with a text that names the call.
    if (text.empty())
        text = std::string("ODBC: ") + what + " ist fehlgeschlagen.";
    CPkException::Throw(text.c_str());
}

std::string CPkOdbcConnection::Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string text;
    // Records are numbered from 1 and read until SQLGetDiagRecW reports no more. Two records give
    // "first second".
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6];
        SQLWCHAR message[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                      static_cast<SQLSMALLINT>(sizeof message / sizeof message[0]), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (!text.empty())
            text += ' ';
        // length is in characters and can exceed the buffer when the message was cut, so it is
        // capped.
        text += PkOdbcNarrow(message, std::min<size_t>(length, sizeof message / sizeof message[0] - 1));
    }
    return text;
}

namespace {

// The name as a catalog search pattern: its wildcards escaped.
std::string SearchPattern(SQLHDBC dbc, const std::string& name) {
    char escape[4] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetInfo(dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length);
    // Without an escape character the name is searched as it stands, so _ and % in it act as
    // wildcards. TableExists still compares the names it finds exactly.
    if (Failed(rc) || escape[0] == 0)
        return name;
    std::string pattern;
    for (char c : name) {
        if (c == '_' || c == '%' || c == escape[0])
            pattern += escape[0];
        pattern += c;
    }
    return pattern;
}

} // namespace

bool CPkOdbcConnection::TableExists(const std::string& name1252) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, m_hDbc, &statement), SQL_HANDLE_DBC, m_hDbc, "SQLAllocHandle");
    PkWideText pattern = PkOdbcWide(SearchPattern(m_hDbc, name1252));
    SQLRETURN rc = SQLTablesW(statement, nullptr, 0, nullptr, 0, pattern.data(),
                              static_cast<SQLSMALLINT>(pattern.size()), nullptr, 0);
    bool found = false;
    // Column 3 of the SQLTables result is TABLE_NAME. Fetching stops at the first exact match.
    while (!Failed(rc) && !found && SQLFetch(statement) == SQL_SUCCESS) {
        SQLWCHAR text[512];
        SQLLEN length = 0;
        if (!Failed(SQLGetData(statement, 3, SQL_C_WCHAR, text, sizeof text, &length)) && length >= 0) {
            // length is in bytes, hence the division, and the result is capped to the number of
            // characters the buffer holds.
            size_t chars = std::min<size_t>(length / sizeof(SQLWCHAR), sizeof text / sizeof text[0] - 1);
            found = PkOdbcNarrow(text, chars) == name1252;
        }
    }
    std::string error = Failed(rc) ? Diagnostics(SQL_HANDLE_STMT, statement) : std::string();
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (Failed(rc))
        CPkException::Throw(error.c_str());
    return found;
}
