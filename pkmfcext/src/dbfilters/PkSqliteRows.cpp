/*
 * Reads SQLite rows through a CPkDbRecordset and returns their fields as CPkDaoVariant values. The
 * constructor opens the record set from a stored query, a statement or a quoted table name.
 */
#include "PkSqliteRows.h"

#include <climits>

namespace {

// Wraps the name in double quotes and doubles each quote inside it: a"b becomes "a""b".
std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

CPkSqliteRows::CPkSqliteRows(CPkDbDatabase& db, const std::string& name1252, kind what) {
    if (what == query)
        m_Rows.Open(db, db.QueryDef(name1252.c_str()));
    else if (what == sql)
        m_Rows.Open(db, name1252.c_str());
    else
        m_Rows.Open(db, ("SELECT * FROM " + QuotedName(name1252)).c_str());
}

bool CPkSqliteRows::MoveTo(long n) {
    if (m_Rows.SetAbsolutePosition(n))
        return true;
    // When the move fails, the set is parked past its last row, so Position reports no current
    // row.
    m_Rows.MoveLast();
    m_Rows.MoveNext(); // past the end: no current row
    return false;
}

CPkDaoVariant CPkSqliteRows::Value(int i) {
    if (Position() < 0 || i < 0 || i >= FieldCount())
        return CPkDaoVariant();
    CPkDbValue value = m_Rows.GetField(i);
    switch (value.Type()) {
    case CPkDbValue::integer: {
        long long n = value.AsLong();
        // Values outside int keep the 8-byte type: 3000000000 exceeds INT_MAX and gives vtI8.
        bool fits = n >= INT_MIN && n <= INT_MAX;
        return CPkDaoVariant::Integer(fits ? CPkDaoVariant::vtI4 : CPkDaoVariant::vtI8, n);
    }
    case CPkDbValue::real:
        return CPkDaoVariant::Real(CPkDaoVariant::vtR8, value.AsDouble());
    case CPkDbValue::text:
        return CPkDaoVariant::Text(CPkDaoVariant::vtBstr, value.AsText());
    default:
        return CPkDaoVariant::Null();
    }
}
