#include "PkOutputConfig.h"

#include <cstring>
#include <initializer_list>

#include <pktools/PkOutputFilterText.h>

using pk::detail::ReadConfigInt;
using pk::detail::WriteConfigInt;

namespace {
const int kLineStep = 1024;
const unsigned char kEnclose = 1; // the value is enclosed
const unsigned char kEscape = 2;  // the byte is preceded by the escape character
} // namespace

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

void CPkOutputFilterTextVar::InitRow() {
    StartRow();
}

// Each value needs room for the worst case: every byte escaped, two enclosers, the
// delimiter before it and the line end after the last one.
int CPkOutputFilterTextVar::BuildLine() {
    UpdateSpecialBytes();
    int at = 0;
    for (int i = 0; i < m_nCols; ++i) {
        const CPkString& value = RowValue(i);
        int room = at + 2 * value.GetLength() + 5;
        if (room > m_nLineSize)
            ReserveLine(room);
        if (i > 0 && m_cDelimiter)
            m_pLine[at++] = m_cDelimiter;
        at = AppendValue(at, value);
    }
    if (at + 2 > m_nLineSize)
        ReserveLine(at + 2);
    return AppendLineEnd(at);
}

// Most values hold no special byte: they are copied while being checked, and only the
// others are written again with enclosers and escapes.
int CPkOutputFilterTextVar::AppendValue(int at, const CPkString& value) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(value));
    int n = value.GetLength();
    unsigned char found = m_bForceEncloser && m_cEncloser ? kEnclose : 0;
    char* out = m_pLine + at;
    for (int k = 0; k < n; ++k) {
        found |= m_aSpecial[p[k]];
        out[k] = static_cast<char>(p[k]);
    }
    if (!found)
        return at + n;
    if (found & kEnclose)
        m_pLine[at++] = m_cEncloser;
    for (int k = 0; k < n; ++k) {
        if (m_aSpecial[p[k]] & kEscape)
            m_pLine[at++] = m_cEscape;
        m_pLine[at++] = static_cast<char>(p[k]);
    }
    if (found & kEnclose)
        m_pLine[at++] = m_cEncloser;
    return at;
}

// With an encloser, the delimiter and line breaks make a value enclosed; the escape and
// encloser characters are escaped. Without one, a line break would end the record early,
// so it is escaped like the delimiter (readers take an escaped line feed as data).
void CPkOutputFilterTextVar::UpdateSpecialBytes() {
    if (m_cSpecialFor[0] == m_cDelimiter && m_cSpecialFor[1] == m_cEncloser && m_cSpecialFor[2] == m_cEscape)
        return;
    std::memset(m_aSpecial, 0, sizeof m_aSpecial);
    auto mark = [this](char c, unsigned char flag) {
        if (c)
            m_aSpecial[static_cast<unsigned char>(c)] |= flag;
    };
    if (m_cEncloser) {
        for (char c : {m_cDelimiter, '\n', '\r'})
            mark(c, kEnclose);
        if (m_cEscape)
            mark(m_cEncloser, kEscape);
    } else if (m_cEscape) {
        for (char c : {m_cDelimiter, '\n', '\r'})
            mark(c, kEscape);
    }
    if (m_cEscape)
        mark(m_cEscape, kEscape);
    m_cSpecialFor[0] = m_cDelimiter;
    m_cSpecialFor[1] = m_cEncloser;
    m_cSpecialFor[2] = m_cEscape;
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
    if (m_pLine)
        std::memcpy(fresh, m_pLine, static_cast<size_t>(m_nLineSize));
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
