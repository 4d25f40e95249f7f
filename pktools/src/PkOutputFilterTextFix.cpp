/*
 * Writes fixed-width text. Each column has a width, and a row is the values cut or padded with
 * spaces to their widths, joined together and optionally ended with a line break. The header is
 * the column names written as a row. Widths and names are saved to and restored from a config
 * section, and the line buffer only ever grows.
 */
#include "PkOutputConfig.h"

#include <algorithm>
#include <cstring>
#include <pktools/PkOutputFilterText.h>

using pk::detail::ColumnKey;
using pk::detail::ReadConfigInt;
using pk::detail::WriteConfigInt;

CPkOutputFilterTextFix::CPkOutputFilterTextFix() : CPkOutputFilter(CPkFile::textfix) {}

CPkOutputFilterTextFix::~CPkOutputFilterTextFix() {
    delete[] m_pLine;
}

bool CPkOutputFilterTextFix::WriteHeader(CPkString* out) {
    return WriteNamesAsRow(out);
}

void CPkOutputFilterTextFix::NumCols(int n) {
    if (n < 0)
        return;
    // Existing widths are kept, and added columns start at width 0.
    int old = m_aLengths.GetSize();
    m_aLengths.SetSize(n);
    for (int i = old; i < n; ++i)
        m_aLengths[i] = 0;
    CPkOutputFilter::NumCols(n);
}

void CPkOutputFilterTextFix::SetLength(int i, int len) {
    if (IsColumn(i))
        m_aLengths[i] = len < 0 ? 0 : len;
}

int CPkOutputFilterTextFix::GetLength(int i) const {
    // -1 marks a column number out of range.
    return IsColumn(i) ? m_aLengths[i] : -1;
}

int CPkOutputFilterTextFix::LineLength() const {
    int sum = 0;
    for (int i = 0; i < m_nCols; ++i)
        sum += m_aLengths[i];
    return sum;
}

void CPkOutputFilterTextFix::InitRow() {
    StartRow();
}

bool CPkOutputFilterTextFix::WriteRow(CPkString* out) {
    int width = LineLength();
    // No line is produced when all widths are 0.
    if (width == 0)
        return false;
    // Two extra bytes leave room for a carriage return and a line feed.
    ReserveLine(width + 2);
    int at = 0;
    // With widths 3 and 4, the values "abcde" and "x" give "abcx   ".
    for (int i = 0; i < m_nCols; ++i) {
        const CPkString& value = RowValue(i);
        int len = m_aLengths[i];
        int used = std::min(value.GetLength(), len);
        std::memcpy(m_pLine + at, static_cast<const char*>(value), used);
        std::memset(m_pLine + at + used, ' ', len - used);
        at += len;
    }
    if (m_bNewline) {
        // A text-mode stream adds the carriage return itself.
        if (!FileIsTextMode())
            m_pLine[at++] = '\r';
        m_pLine[at++] = '\n';
    }
    if (out)
        *out = CPkString(m_pLine, at);
    if (!m_pFile)
        return false;
    long written = m_pFile->Write(m_pLine, at);
    wroteBytes(written);
    // Any byte written counts as success, even a partial line.
    return written > 0;
}

void CPkOutputFilterTextFix::ReserveLine(int n) {
    // The buffer only grows, and its old contents are dropped.
    if (n <= m_nLineSize)
        return;
    delete[] m_pLine;
    m_pLine = new char[n];
    m_nLineSize = n;
}

void CPkOutputFilterTextFix::WriteConfig(CPkConfigFile& config, const CPkString& section) {
    WriteConfigInt(config, section, "newline", m_bNewline ? 1 : 0);
    WriteConfigInt(config, section, "charset", FileCharSet());
    WriteConfigInt(config, section, "columns", m_nCols);
    for (int i = 0; i < m_nCols; ++i) {
        WriteConfigInt(config, section, ColumnKey(i, "len"), m_aLengths[i]);
        config.SetValue(section, ColumnKey(i, "name"), m_aColNames[i]);
    }
}

void CPkOutputFilterTextFix::ReadConfig(CPkConfigFile& config, const CPkString& section) {
    int value = 0;
    if (ReadConfigInt(config, section, "newline", value))
        m_bNewline = value != 0;
    // The character set falls back to ansi when the key is missing.
    int charSet = CPkFile::ansi;
    ReadConfigInt(config, section, "charset", charSet);
    FileCharSet(charSet);
    // A missing count keeps the current columns. Widths and names are then read for that count,
    // and a missing width becomes 0.
    if (ReadConfigInt(config, section, "columns", value))
        NumCols(value);
    for (int i = 0; i < m_nCols; ++i) {
        int len = 0;
        ReadConfigInt(config, section, ColumnKey(i, "len"), len);
        SetLength(i, len);
        CPkString name;
        config.GetValue(section, ColumnKey(i, "name"), name);
        ColumnName(i, name);
    }
}
