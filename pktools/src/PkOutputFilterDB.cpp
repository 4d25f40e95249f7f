/*
 * Implements a database output filter. It keeps a type, a length and an indexed flag per column
 * beside the base columns. Its file methods do nothing, because rows go to a CPkDatabase that
 * UseDB opens and ReleaseDB closes. Column names are cleaned before they are stored.
 */
#include <pktools/PkOutputFilterDB.h>

CPkString CPkDatabase::GetConnectString() {
    return CPkString();
}

CPkOutputFilterDB::CPkOutputFilterDB(int type) : CPkOutputFilter(type) {}

namespace {

// Letters and digits of the C locale and the German letters of code page 1252.
bool KeptInColumnName(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Only the bytes listed here are kept besides ASCII letters and digits. Every other byte
    // becomes an underscore.
    switch (c) {
    case 0xDF:
    case 0xE4:
    case 0xC4:
    case 0xF6:
    case 0xD6:
    case 0xFC:
    case 0xDC:
        return true;
    default:
        return false;
    }
}

} // namespace

void CPkOutputFilterDB::ColumnName(int i, const CPkString& name) {
    CPkString clean = name;
    int length = clean.GetLength();
    // Replaces bytes in place, so "Name-1 x" becomes "Name_1_x".
    char* p = clean.GetBufferSetLength(length);
    for (int k = 0; k < length; ++k)
        if (!KeptInColumnName(static_cast<unsigned char>(p[k])))
            p[k] = '_';
    clean.ReleaseBuffer(length);
    CPkOutputFilter::ColumnName(i, clean);
}

void CPkOutputFilterDB::NumCols(int n) {
    // The per-column settings are reset only when the count changes. The base NumCols, called
    // next, clears names and values either way.
    if (n >= 0 && n != m_nCols) {
        m_aIndexed.SetSize(n);
        m_aTypes.SetSize(n);
        m_aLengths.SetSize(n);
        for (int i = 0; i < n; ++i) {
            m_aIndexed[i] = false;
            m_aTypes[i] = dbNone;
            m_aLengths[i] = 0;
        }
    }
    CPkOutputFilter::NumCols(n);
}

void CPkOutputFilterDB::InitRow() {
    StartRow();
}

int CPkOutputFilterDB::NumCols() {
    return m_nCols;
}

void CPkOutputFilterDB::UseFile(CPkFile*, bool) {}

void CPkOutputFilterDB::ReleaseFile() {}

void CPkOutputFilterDB::SetType(int i, dbtype type) {
    if (IsColumn(i))
        m_aTypes[i] = type;
}

void CPkOutputFilterDB::SetLength(int i, int len) {
    if (IsColumn(i))
        m_aLengths[i] = len;
}

void CPkOutputFilterDB::SetIndexed(int i, bool on) {
    if (IsColumn(i))
        m_aIndexed[i] = on;
}

bool CPkOutputFilterDB::GetIndexed(int i) {
    return IsColumn(i) && m_aIndexed[i];
}

CPkOutputFilterDB::dbtype CPkOutputFilterDB::GetType(int i) {
    return IsColumn(i) ? m_aTypes[i] : dbNone;
}

int CPkOutputFilterDB::GetLength(int i) {
    // -1 marks a column number out of range.
    return IsColumn(i) ? m_aLengths[i] : -1;
}

void CPkOutputFilterDB::SetShowError(bool on) {
    m_bShowError = on;
}

void CPkOutputFilterDB::UseDB(CPkDatabase* db) {
    m_pDatabase = db;
    if (m_pDatabase)
        m_pDatabase->Open(false);
}

void CPkOutputFilterDB::UseDB(const char*) {}

void CPkOutputFilterDB::ReleaseDB() {
    // The database is closed before the pointer is dropped. The filter does not delete it.
    if (m_pDatabase)
        m_pDatabase->Close();
    m_pDatabase = nullptr;
}
