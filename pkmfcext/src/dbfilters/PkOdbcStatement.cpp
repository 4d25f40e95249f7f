/*
 * Runs one prepared statement many times with new parameter values. Prepare compiles the text and
 * resets the parameter slots. Each Set call stores its value in its slot and binds that slot
 * again. Execute runs the statement and then closes its cursor so that it can run again.
 */
#include "PkOdbcStatement.h"

CPkOdbcStatement::CPkOdbcStatement(CPkOdbcConnection& connection) : m_Connection(connection) {
    SQLHDBC dbc = connection.Handle();
    CPkOdbcConnection::Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_hStmt), SQL_HANDLE_DBC, dbc,
                             "SQLAllocHandle");
}

CPkOdbcStatement::~CPkOdbcStatement() {
    SQLFreeHandle(SQL_HANDLE_STMT, m_hStmt);
}

void CPkOdbcStatement::Prepare(const std::string& sql1252, int count) {
    PkWideText sql = PkOdbcWide(sql1252);
    SQLRETURN rc = SQLPrepareW(m_hStmt, sql.data(), static_cast<SQLINTEGER>(sql.size()));
    CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLPrepare");
    // The slots are cleared for the new statement. count sets how many exist, and at() in the
    // setters throws for an index beyond them.
    m_Parameters.assign(count, SParameter());
}

void CPkOdbcStatement::SetText(int i, const std::string& text1252) {
    SParameter& p = m_Parameters.at(i);
    p.isText = true;
    p.text = PkOdbcWide(text1252);
    // The indicator gives the length of the text in bytes, so 3 characters give 6.
    p.indicator = static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR));
    Bind(i);
}

void CPkOdbcStatement::SetInteger(int i, long value) {
    SParameter& p = m_Parameters.at(i);
    p.isText = false;
    p.number = static_cast<SQLINTEGER>(value);
    p.indicator = 0;
    Bind(i);
}

void CPkOdbcStatement::SetNull(int i) {
    SParameter& p = m_Parameters.at(i);
    // Only the indicator changes, so the bind keeps the C type of the slot's previous value.
    p.indicator = SQL_NULL_DATA;
    Bind(i);
}

// Bound again for every value: the text buffer may have moved.
void CPkOdbcStatement::Bind(int i) {
    SParameter& p = m_Parameters[i];
    SQLUSMALLINT position = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (p.isText) {
        // The column size is at least 1, because an empty text would otherwise be declared with
        // size 0.
        SQLULEN size = std::max<SQLULEN>(1, p.text.size());
        rc = SQLBindParameter(m_hStmt, position, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0,
                              p.text.data(), static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR)),
                              &p.indicator);
    } else {
        rc = SQLBindParameter(m_hStmt, position, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &p.number,
                              0, &p.indicator);
    }
    CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLBindParameter");
}

void CPkOdbcStatement::Execute() {
    SQLRETURN rc = SQLExecute(m_hStmt);
    CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLExecute");
    SQLFreeStmt(m_hStmt, SQL_CLOSE);
}
