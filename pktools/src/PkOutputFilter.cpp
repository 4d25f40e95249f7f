/*
 * Provides the base of the output filters. It holds the column count, the column names, the
 * current row's values with the row number each value was last set in, and the file written to,
 * which may be owned. NumCols must come before names and values, because it discards both.
 * Subclasses supply WriteRow, and may replace the header, row and file handling.
 */
#include <pktools/PkOutputFilter.h>

CPkOutputFilter::CPkOutputFilter(int type) : m_nOutputFilterType(type) {}

CPkOutputFilter::~CPkOutputFilter() {
    // Deleted without Close: a file that commits on Close (CPkOutputFile) is discarded,
    // so an output that was never finished does not replace an older one.
    if (m_bOwnFile)
        delete m_pFile;
}

bool CPkOutputFilter::Init() {
    m_nBytesWritten = 0;
    return true;
}

bool CPkOutputFilter::WriteHeader(CPkString*) {
    return true;
}

void CPkOutputFilter::ColumnName(int i, const CPkString& name) {
    if (IsColumn(i))
        m_aColNames[i] = name;
}

void CPkOutputFilter::GetColumnName(int i, CPkString& name) {
    if (IsColumn(i))
        name = m_aColNames[i];
}

void CPkOutputFilter::Value(int i, const CPkString& value) {
    if (!IsColumn(i))
        return;
    // Copied, not shared: both strings keep their buffers for the next row.
    CPkString& stored = m_aValues[i];
    stored.Reuse(value, value.GetLength());
    // Records the current m_nRow as the row in which this column was last set.
    m_aRowOfValue[static_cast<size_t>(i)] = m_nRow;
    if (stored.IsEmpty())
        return;
    // Umlaut removal and uppercasing apply only to non-empty values.
    if (m_bNoUmlaute)
        stored.NoUmlaute();
    if (m_bUseCapitals)
        stored.MakeUpper();
}

void CPkOutputFilter::InitRow() {
    for (int i = 0; i < m_nCols; ++i)
        m_aValues[i].Empty();
}

void CPkOutputFilter::NumCols(int n) {
    if (n < 0)
        return;
    m_nCols = n;
    // Names and values are discarded even when n is unchanged.
    m_aValues.RemoveAll();
    m_aColNames.RemoveAll();
    m_aValues.SetSize(n);
    m_aRowOfValue.assign(static_cast<size_t>(n), 0);
    m_aColNames.SetSize(n);
    InitRow();
}

int CPkOutputFilter::NumCols() const {
    return m_nCols;
}

void CPkOutputFilter::UseFile(CPkFile* file, bool own) {
    // Switching files closes and deletes an owned previous file. Passing the same pointer again
    // keeps it and only changes the ownership flag.
    if (file != m_pFile)
        DetachFile();
    m_pFile = file;
    m_bOwnFile = own;
    // A new file takes over the filter's character set.
    if (m_pFile)
        m_pFile->FileCharSet(m_nFileCharSet);
    m_nBytesWritten = 0;
}

void CPkOutputFilter::ReleaseFile() {
    DetachFile();
}

void CPkOutputFilter::DetachFile() {
    if (m_bOwnFile && m_pFile) {
        m_pFile->Close();
        delete m_pFile;
    }
    m_pFile = nullptr;
    m_bOwnFile = false;
}

int CPkOutputFilter::FileCharSet() const {
    return m_pFile ? m_pFile->FileCharSet() : m_nFileCharSet;
}

void CPkOutputFilter::FileCharSet(int charSet) {
    if (m_pFile)
        m_pFile->FileCharSet(charSet);
    // Also stored in the filter, so a file attached later gets the same character set.
    m_nFileCharSet = charSet;
}

void CPkOutputFilter::WriteConfig(CPkConfigFile&, const CPkString&) {}

void CPkOutputFilter::ReadConfig(CPkConfigFile&, const CPkString&) {}

void CPkOutputFilter::wroteBytes(long n) {
    m_nBytesWritten += n;
}

bool CPkOutputFilter::FileIsTextMode() const {
    return m_pFile && (m_pFile->Mode() & CPkFile::text);
}

bool CPkOutputFilter::WriteNamesAsRow(CPkString* out) {
    if (!m_bWriteHeader)
        return true;
    // The header is an ordinary row whose values are the names, so the umlaut and capitals options
    // of Value change the names too. Nothing is written when m_bWriteHeader is off.
    InitRow();
    for (int i = 0; i < m_nCols; ++i)
        Value(i, m_aColNames[i]);
    return WriteRow(out);
}
