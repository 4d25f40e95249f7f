#include "PkOutputConfig.h"

#include <pktools/PkOutputFilterText.h>

using pk::detail::ReadConfigInt;
using pk::detail::WriteConfigInt;

namespace {
const int kLineStep = 1024;
}

CPkOutputFilterTextVar::CPkOutputFilterTextVar(char delimiter, char encloser, char escape)
    : CPkOutputFilter(CPkFile::textvar), m_cEscape(escape), m_cEncloser(encloser), m_cDelimiter(delimiter) {
    ReserveLine(kLineStep);
}

CPkOutputFilterTextVar::~CPkOutputFilterTextVar() {
    delete[] m_pLine;
}

bool CPkOutputFilterTextVar::WriteHeader(CPkString* out) {
    return WriteNamesAsRow(out);
}

void CPkOutputFilterTextVar::UseFile(CPkFile* file, bool own) {
    if (file)
        CPkOutputFilter::UseFile(file, own);
}

bool CPkOutputFilterTextVar::WriteRow(CPkString* out) {
    int length = BuildLine();
    if (out) {
        *out = CPkString(m_pLine, length);
        out->Convert(CPkFile::ansi, FileCharSet());
        return true;
    }
    if (!m_pFile)
        return false;
    long written = m_pFile->Write(m_pLine, length);
    wroteBytes(written);
    return written == length;
}

// Room for the worst case: every byte escaped, enclosers, delimiters and the line end.
int CPkOutputFilterTextVar::BuildLine() {
    int worst = 2;
    for (int i = 0; i < m_nCols; ++i)
        worst += 2 * m_aValues[i].GetLength() + 3;
    ReserveLine(worst);
    int at = 0;
    for (int i = 0; i < m_nCols; ++i) {
        if (i > 0 && m_cDelimiter)
            m_pLine[at++] = m_cDelimiter;
        at = AppendValue(at, m_aValues[i]);
    }
    return AppendLineEnd(at);
}

int CPkOutputFilterTextVar::AppendValue(int at, const CPkString& value) {
    bool enclose = NeedsEncloser(value);
    if (enclose)
        m_pLine[at++] = m_cEncloser;
    const char* p = value;
    for (int k = 0, n = value.GetLength(); k < n; ++k) {
        if (NeedsEscape(p[k]))
            m_pLine[at++] = m_cEscape;
        m_pLine[at++] = p[k];
    }
    if (enclose)
        m_pLine[at++] = m_cEncloser;
    return at;
}

bool CPkOutputFilterTextVar::NeedsEncloser(const CPkString& value) const {
    if (!m_cEncloser)
        return false;
    if (m_bForceEncloser)
        return true;
    const char* p = value;
    for (int k = 0, n = value.GetLength(); k < n; ++k)
        if (p[k] == '\n' || p[k] == '\r' || (p[k] == m_cDelimiter && m_cDelimiter))
            return true;
    return false;
}

// Without an encloser a line break inside a value would end the record early, so it is
// escaped like the delimiter (readers take an escaped line feed as data).
bool CPkOutputFilterTextVar::NeedsEscape(char c) const {
    if (!m_cEscape)
        return false;
    if (c == m_cEscape)
        return true;
    if (m_cEncloser)
        return c == m_cEncloser;
    return (c == m_cDelimiter && m_cDelimiter) || c == '\n' || c == '\r';
}

int CPkOutputFilterTextVar::AppendLineEnd(int at) {
    bool streamAddsCr = FileIsTextMode();
    bool modeDropsCr = m_nLineEndMode != 0 && !m_bCrLf;
    if (!streamAddsCr && !modeDropsCr)
        m_pLine[at++] = '\r';
    m_pLine[at++] = '\n';
    return at;
}

void CPkOutputFilterTextVar::ReserveLine(int n) {
    if (n <= m_nLineSize)
        return;
    int size = (n + kLineStep - 1) / kLineStep * kLineStep;
    char* fresh = new char[size];
    delete[] m_pLine;
    m_pLine = fresh;
    m_nLineSize = size;
}

void CPkOutputFilterTextVar::WriteConfig(CPkConfigFile& config, const CPkString& section) {
    WriteConfigInt(config, section, "delimiter", static_cast<signed char>(m_cDelimiter));
    WriteConfigInt(config, section, "encloser", static_cast<signed char>(m_cEncloser));
    WriteConfigInt(config, section, "escape", static_cast<signed char>(m_cEscape));
    WriteConfigInt(config, section, "forceEncloser", m_bForceEncloser ? 1 : 0);
    WriteConfigInt(config, section, "header", m_bWriteHeader ? 1 : 0);
    WriteConfigInt(config, section, "charset", FileCharSet());
}

void CPkOutputFilterTextVar::ReadConfig(CPkConfigFile& config, const CPkString& section) {
    int value = 0;
    if (ReadConfigInt(config, section, "delimiter", value))
        m_cDelimiter = static_cast<char>(value);
    if (ReadConfigInt(config, section, "encloser", value))
        m_cEncloser = static_cast<char>(value);
    if (ReadConfigInt(config, section, "escape", value))
        m_cEscape = static_cast<char>(value);
    if (ReadConfigInt(config, section, "forceEncloser", value))
        m_bForceEncloser = value != 0;
    if (ReadConfigInt(config, section, "header", value))
        WriteHeaderFlag(value != 0);
    int charSet = CPkFile::ansi;
    ReadConfigInt(config, section, "charset", charSet);
    FileCharSet(charSet);
}
