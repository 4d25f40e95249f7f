/*
 * Reads the rows of a stored query once, front to back. Open translates and prepares the SQL,
 * registers the recordset with the database and records the column names in CP1252. MoveNext steps
 * and closes the recordset at the end or on error. Text values come back in CP1252: pure ASCII
 * points straight into SQLite's buffer, and other text is converted into a per-column cache.
 * Release drops everything without detaching, which lets the database release cursors while it
 * closes.
 */
#include <pkmfcext/PkDbForwardRecordset.h>
#include <pktools/PkEncoding.h>

#include "PkDbJetSql.h"
#include "PkDbSqlTokens.h"
#include "PkDbStatement.h"

#include <sqlite3.h>

namespace {

// A shared empty result, so Text can return a reference when there is no value.
const std::string kNoText;

// ASCII bytes read the same in UTF-8 and CP1252, so such text needs no conversion.
bool IsAscii(const unsigned char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

} // namespace

CPkDbForwardRecordset::~CPkDbForwardRecordset() {
    Close();
}

void CPkDbForwardRecordset::Open(CPkDbDatabase& db, const CPkDbQueryDef& query) {
    Close();
    std::string utf8 = PkDbTranslateJet(PkDbSplitParameters(Cp1252ToUtf8(query.SQL())));
    sqlite3* handle = db.Handle();
    int rc = sqlite3_prepare_v2(handle, utf8.c_str(), static_cast<int>(utf8.size()), &m_pStmt, nullptr);
    if (rc != SQLITE_OK) {
        // A failed prepare may leave a null statement; finalizing null does nothing.
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
        PkDbThrowEngine(handle, rc, utf8);
    }
    m_pDb = &db;
    // Attaching lets the database's Close release this recordset.
    db.Attach(this);
    for (int i = 0; i < sqlite3_column_count(m_pStmt); ++i) {
        const char* name = sqlite3_column_name(m_pStmt, i);
        m_FieldNames.push_back(Utf8ToCp1252(name ? name : ""));
    }
    // One cache slot per column, used by Text and by TextView's conversions.
    m_Texts.resize(m_FieldNames.size());
}

void CPkDbForwardRecordset::Close() {
    if (!m_pDb)
        return;
    m_pDb->Detach(this);
    Release();
}

void CPkDbForwardRecordset::Release() {
    sqlite3_finalize(m_pStmt);
    m_pStmt = nullptr;
    m_pDb = nullptr;
    m_FieldNames.clear();
    m_Texts.clear();
    m_nRows = 0;
    m_bOnRow = false;
}

bool CPkDbForwardRecordset::MoveNext() {
    if (!m_pStmt)
        return false;
    int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW) {
        ++m_nRows;
        m_bOnRow = true;
        return true;
    }
    sqlite3* handle = m_pDb->Handle();
    // The handle and SQL are taken before Close, which finalizes the statement and clears m_pDb.
    std::string sql = sqlite3_sql(m_pStmt) ? sqlite3_sql(m_pStmt) : "";
    Close();
    if (rc != SQLITE_DONE)
        PkDbThrowEngine(handle, rc, sql);
    return false;
}

int CPkDbForwardRecordset::FieldIndex(const char* name) const {
    return PkDbFindName(m_FieldNames, name);
}

const std::string& CPkDbForwardRecordset::Text(int i) {
    if (!m_bOnRow || i < 0 || i >= FieldCount())
        return kNoText;
    std::string_view text = TextView(i);
    // After a conversion the view already points into m_Texts[i] and nothing is copied. An ASCII
    // view into SQLite's buffer is copied, so the returned reference does not depend on the
    // statement's next step.
    if (text.data() != m_Texts[i].data())
        m_Texts[i].assign(text);
    return m_Texts[i];
}

std::string_view CPkDbForwardRecordset::TextView(int i) {
    if (!m_bOnRow || i < 0 || i >= FieldCount())
        return {};
    const unsigned char* utf8 = sqlite3_column_text(m_pStmt, i);
    int length = sqlite3_column_bytes(m_pStmt, i);
    // A NULL column has no text and gives an empty view.
    if (!utf8)
        return {};
    if (IsAscii(utf8, length))
        return {reinterpret_cast<const char*>(utf8), static_cast<size_t>(length)};
    m_Utf8.assign(reinterpret_cast<const char*>(utf8), length);
    Utf8ToCp1252(m_Utf8, m_Texts[i]);
    return m_Texts[i];
}

long long CPkDbForwardRecordset::Long(int i) const {
    if (!m_bOnRow || i < 0 || i >= FieldCount())
        return 0;
    // Outside a row or for a bad index the result is 0; otherwise SQLite converts the column to an
    // integer.
    return sqlite3_column_int64(m_pStmt, i);
}
