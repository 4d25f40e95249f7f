/*
 * Serves the rows of one SQL statement through a forward-only ODBC cursor. The constructor runs
 * the statement and records the name and SQL type of each column. MoveTo fetches forward to the
 * wanted row and reruns the statement when it has to go back. It then reads all values of that row
 * into m_Row, which Value returns. Read picks a C type for each SQL type, so numbers, dates and
 * texts arrive as matching CPkDaoVariant values.
 */
#include "PkOdbcRows.h"

#include <pktools/PkException.h>

CPkOdbcRows::CPkOdbcRows(CPkOdbcConnection& connection, const std::string& sql1252)
    : m_Connection(connection), m_Sql(sql1252) {
    SQLHDBC dbc = connection.Handle();
    CPkOdbcConnection::Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_hStmt), SQL_HANDLE_DBC, dbc,
                             "SQLAllocHandle");
    // The handle is freed here because a constructor that throws never runs the destructor.
    try {
        Run();
    } catch (CPkException*) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hStmt);
        throw;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(m_hStmt, &columns);
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(m_hStmt, i, name, static_cast<SQLSMALLINT>(sizeof name / sizeof name[0]), &nameLength,
                        &type, &size, &digits, &nullable);
        m_Names.push_back(PkOdbcNarrow(name, std::min<size_t>(nameLength, sizeof name / sizeof name[0] - 1)));
        m_Types.push_back(type);
    }
}

CPkOdbcRows::~CPkOdbcRows() {
    SQLFreeHandle(SQL_HANDLE_STMT, m_hStmt);
}

void CPkOdbcRows::Run() {
    SQLFreeStmt(m_hStmt, SQL_CLOSE);
    PkWideText sql = PkOdbcWide(m_Sql);
    SQLRETURN rc = SQLExecDirectW(m_hStmt, sql.data(), static_cast<SQLINTEGER>(sql.size()));
    CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLExecDirect");
    m_nPos = -1;
}

std::string CPkOdbcRows::FieldName(int i) const {
    return i >= 0 && i < FieldCount() ? m_Names[i] : std::string();
}

long CPkOdbcRows::RecordCount() {
    if (m_nCount < 0) {
        // A second statement on the same connection does the counting, so this cursor keeps its
        // position. The count is cached afterwards.
        CPkOdbcRows counter(m_Connection, m_Sql);
        long n = 0;
        while (counter.Fetch())
            ++n;
        m_nCount = n;
    }
    return m_nCount;
}

// Moves one row on without reading its values.
bool CPkOdbcRows::Fetch() {
    SQLRETURN rc = SQLFetch(m_hStmt);
    if (rc == SQL_NO_DATA)
        return false;
    CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLFetch");
    return true;
}

bool CPkOdbcRows::MoveTo(long n) {
    m_Row.clear();
    if (n < 0) {
        m_nPos = -1;
        return false;
    }
    // Going back, or starting from before the first row, reruns the statement. At row 5, MoveTo(3)
    // reruns and fetches four rows, while MoveTo(7) fetches two more.
    if (m_nPos < 0 || n <= m_nPos)
        Run();
    while (m_nPos < n) {
        // Past the end the position is reset and the statement reruns, which leaves the cursor
        // before the first row with no values.
        if (!Fetch()) {
            m_nPos = -1;
            Run();
            return false;
        }
        ++m_nPos;
    }
    // All values are read now in column order, because SQLGetData may refuse an earlier column
    // once a later one has been read.
    for (int i = 0; i < FieldCount(); ++i)
        m_Row.push_back(Read(i));
    return true;
}

CPkDaoVariant CPkOdbcRows::Value(int i) {
    return i >= 0 && i < static_cast<int>(m_Row.size()) ? m_Row[i] : CPkDaoVariant();
}

CPkDaoVariant CPkOdbcRows::Read(int i) {
    SQLUSMALLINT column = static_cast<SQLUSMALLINT>(i + 1);
    SQLLEN indicator = 0;
    switch (m_Types[i]) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_BIGINT: {
        SQLBIGINT n = 0;
        // Each integer type is fetched as a signed 64-bit number and then given the variant type
        // that belongs to its SQL type.
        SQLGetData(m_hStmt, column, SQL_C_SBIGINT, &n, 0, &indicator);
        if (indicator == SQL_NULL_DATA)
            return CPkDaoVariant::Null();
        switch (m_Types[i]) {
        case SQL_SMALLINT:
            return CPkDaoVariant::Integer(CPkDaoVariant::vtI2, n);
        case SQL_INTEGER:
            return CPkDaoVariant::Integer(CPkDaoVariant::vtI4, n);
        case SQL_TINYINT:
            return CPkDaoVariant::Integer(CPkDaoVariant::vtUI1, n);
        case SQL_BIT:
            return CPkDaoVariant::Bool(n != 0);
        default:
            return CPkDaoVariant::Integer(CPkDaoVariant::vtI8, n);
        }
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double d = 0;
        SQLGetData(m_hStmt, column, SQL_C_DOUBLE, &d, 0, &indicator);
        if (indicator == SQL_NULL_DATA)
            return CPkDaoVariant::Null();
        return CPkDaoVariant::Real(m_Types[i] == SQL_REAL ? CPkDaoVariant::vtR4 : CPkDaoVariant::vtR8, d);
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT t{};
        SQLGetData(m_hStmt, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator);
        if (indicator == SQL_NULL_DATA)
            return CPkDaoVariant::Null();
        return CPkDaoVariant::Date({t.year, t.month, t.day, t.hour, t.minute, t.second});
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Decimals are read as text, which keeps their digits exactly.
        return ReadText(i, CPkDaoVariant::vtDecimal);
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        char probe[1];
        // Binary data is only probed for NULL with a zero-length read. A non-NULL value gives a
        // variant of type byte array, and its bytes are not read.
        SQLGetData(m_hStmt, column, SQL_C_BINARY, probe, 0, &indicator);
        return indicator == SQL_NULL_DATA
                   ? CPkDaoVariant::Null()
                   : CPkDaoVariant::OfType(CPkDaoVariant::vtArray | CPkDaoVariant::vtUI1);
    }
    default:
        return ReadText(i, CPkDaoVariant::vtBstr);
    }
}

// Long texts come in pieces; every piece but the last fills the buffer.
CPkDaoVariant CPkOdbcRows::ReadText(int i, CPkDaoVariant::vartype type) {
    PkWideText text;
    SQLWCHAR buffer[1024];
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc = SQLGetData(m_hStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, buffer,
                                  sizeof buffer, &indicator);
        // SQL_NO_DATA means an earlier call already returned the last piece.
        if (rc == SQL_NO_DATA)
            break;
        CPkOdbcConnection::Check(rc, SQL_HANDLE_STMT, m_hStmt, "SQLGetData");
        if (indicator == SQL_NULL_DATA)
            return CPkDaoVariant::Null();
        size_t capacity = sizeof buffer / sizeof buffer[0] - 1;
        // indicator is the number of bytes still left, which may be SQL_NO_TOTAL or exceed the
        // buffer. In either case a full buffer holds 1023 characters plus the terminator.
        size_t chars =
            indicator == SQL_NO_TOTAL ? capacity : std::min<size_t>(indicator / sizeof(SQLWCHAR), capacity);
        text.append(buffer, chars);
        // SQL_SUCCESS marks the last piece. Otherwise the text was cut and another call follows.
        if (rc == SQL_SUCCESS)
            break;
    }
    return CPkDaoVariant::Text(type, PkOdbcNarrow(text.data(), text.size()));
}
