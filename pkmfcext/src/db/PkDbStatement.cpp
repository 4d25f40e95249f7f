/*
 * Wraps one prepared SQLite statement. The constructor prepares it, and the Bind methods turn
 * CPkDbValue into engine bindings, converting text from code page 1252 to UTF-8 unless it is pure
 * ASCII. Step and Reset run it, and Column converts results back to code page 1252. ExecuteAll
 * runs a text of several statements without keeping any of them. Every engine error goes through
 * PkDbThrowEngine with the SQL text that failed.
 */
#include "PkDbStatement.h"

#include "PkDbSqlTokens.h"

#include <pkmfcext/PkDbException.h>
#include <pktools/PkEncoding.h>

#include <sqlite3.h>

#include <algorithm>

void PkDbThrowEngine(sqlite3* db, int rc, const std::string& sql) {
    // With a connection, its current message and extended code are used; without one, the engine's
    // general text for rc is used.
    std::string text = Utf8ToCp1252(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    CPkDbException::Throw(text.c_str(), db ? sqlite3_extended_errcode(db) : rc, sql);
}

// Grave accents: a name in double quotes that matches no column would silently become
// a text literal in SQLite.
std::string PkDbQuote(const std::string& utf8Name) {
    return PkDbQuoted(utf8Name, '`');
}

CPkDbStatement::CPkDbStatement(sqlite3* db, const std::string& utf8) : m_pDb(db), m_Sql(utf8) {
    // Only the first statement is prepared; any text after it is ignored.
    int rc = sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size()), &m_pStmt, nullptr);
    if (rc != SQLITE_OK)
        PkDbThrowEngine(db, rc, utf8);
    if (!m_pStmt) // only blanks or comments
        CPkDbException::Throw("Die SQL-Anweisung ist leer.", SQLITE_MISUSE, utf8);
}

CPkDbStatement::~CPkDbStatement() {
    sqlite3_finalize(m_pStmt);
}

void CPkDbStatement::Bind(int i, const CPkDbValue& value) {
    Bind(i, value, true);
}

void CPkDbStatement::BindUncopied(int i, const CPkDbValue& value) {
    Bind(i, value, false);
}

void CPkDbStatement::Bind(int i, const CPkDbValue& value, bool copy) {
    // Positions the statement lacks are skipped, so one parameter list can be bound to statements
    // that use only part of it.
    if (i < 1 || i > ParameterCount())
        return;
    int rc = SQLITE_OK;
    switch (value.Type()) {
    case CPkDbValue::null:
        rc = sqlite3_bind_null(m_pStmt, i);
        break;
    case CPkDbValue::integer:
        rc = sqlite3_bind_int64(m_pStmt, i, value.AsLong());
        break;
    case CPkDbValue::real:
        rc = sqlite3_bind_double(m_pStmt, i, value.AsDouble());
        break;
    case CPkDbValue::text:
        rc = BindText(i, value.Text(), copy);
        break;
    }
    Check(rc);
}

namespace {

// Code page 1252 and UTF-8 agree on ASCII, which most texts are: those are bound as
// they are.
bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

} // namespace

// Other texts are converted into a copy that the engine keeps.
int CPkDbStatement::BindText(int i, const std::string& text, bool copy) {
    if (IsAscii(text))
        return sqlite3_bind_text(m_pStmt, i, text.data(), static_cast<int>(text.size()),
                                 copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
    std::string utf8 = Cp1252ToUtf8(text);
    // The converted copy dies when this function returns, so it is always bound as
    // SQLITE_TRANSIENT, whatever copy asks for.
    return sqlite3_bind_text(m_pStmt, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void CPkDbStatement::BindUncopied(int i, const std::string& text, std::string& converted) {
    if (i < 1 || i > ParameterCount())
        return;
    const std::string* bound = &text;
    if (!IsAscii(text)) {
        converted = Cp1252ToUtf8(text);
        // converted belongs to the caller, so even a converted text can be bound as SQLITE_STATIC.
        bound = &converted;
    }
    Check(sqlite3_bind_text(m_pStmt, i, bound->data(), static_cast<int>(bound->size()), SQLITE_STATIC));
}

void CPkDbStatement::BindInteger(int i, std::int64_t value) {
    if (i < 1 || i > ParameterCount())
        return;
    Check(sqlite3_bind_int64(m_pStmt, i, value));
}

void CPkDbStatement::Check(int rc) {
    if (rc != SQLITE_OK)
        PkDbThrowEngine(m_pDb, rc, m_Sql);
}

void CPkDbStatement::Bind(const char* name, const CPkDbValue& value) {
    int i = sqlite3_bind_parameter_index(m_pStmt, name);
    // Index 0 means the statement has no parameter of that name.
    if (i > 0)
        Bind(i, value);
}

int CPkDbStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(m_pStmt);
}

bool CPkDbStatement::Step() {
    int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so the statement can be stepped again.
    sqlite3_reset(m_pStmt);
    PkDbThrowEngine(m_pDb, rc, m_Sql);
}

void CPkDbStatement::Reset() {
    sqlite3_reset(m_pStmt);
}

int CPkDbStatement::ColumnCount() const {
    return sqlite3_column_count(m_pStmt);
}

std::string CPkDbStatement::ColumnName(int i) const {
    const char* name = sqlite3_column_name(m_pStmt, i);
    return Utf8ToCp1252(name ? name : "");
}

std::string CPkDbStatement::ColumnUtf8(int i) const {
    const unsigned char* text = sqlite3_column_text(m_pStmt, i);
    // sqlite3_column_bytes is called after sqlite3_column_text so that it counts the UTF-8 form.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_pStmt, i))
                : std::string();
}

CPkDbValue CPkDbStatement::Column(int i) const {
    switch (sqlite3_column_type(m_pStmt, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return CPkDbValue(static_cast<long long>(sqlite3_column_int64(m_pStmt, i)));
    case SQLITE_FLOAT:
        return CPkDbValue(sqlite3_column_double(m_pStmt, i));
    // Blobs fall through to here too and come back as text.
    default:
        return CPkDbValue(Utf8ToCp1252(ColumnUtf8(i)));
    }
}

std::int64_t CPkDbStatement::ColumnInt(int i) const {
    // No type check is made; a null column reads as 0.
    return sqlite3_column_int64(m_pStmt, i);
}

long CPkDbStatement::ExecuteAll(sqlite3* db, const std::string& utf8) {
    const char* rest = utf8.c_str();
    long changes = 0;
    while (*rest) {
        // Taken before each statement, so only the changes of the last statement are returned. For
        // "A; B" where B changes 3 rows, the result is 3, and an empty text gives 0.
        int before = sqlite3_total_changes(db);
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, rest, -1, &stmt, &tail);
        if (rc != SQLITE_OK)
            PkDbThrowEngine(db, rc, rest);
        // Only blanks or comments remain.
        if (!stmt)
            break;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            std::string text = Utf8ToCp1252(sqlite3_errmsg(db));
            int code = sqlite3_extended_errcode(db);
            // The error text and code are taken before finalizing. failed holds only the statement
            // that failed.
            std::string failed(rest, tail);
            sqlite3_finalize(stmt);
            CPkDbException::Throw(text.c_str(), code, failed);
        }
        sqlite3_finalize(stmt);
        changes = sqlite3_total_changes(db) - before;
        rest = tail;
    }
    return changes;
}
