/*
 * Splits the stream into records in 64 KiB blocks: AppendPlainRun copies each run of ordinary
 * characters in a single append, and Next handles the four special characters one by one, keeping
 * the quote state across block boundaries. StartField grows a record's vector only when the record
 * has more fields than any record read into it before.
 */
#include "ResultRecordReader.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

// The characters that end a run of plain text inside a record.
bool IsSpecial(char c) {
    return c == '\\' || c == '"' || c == ';' || c == '\n';
}

} // namespace

const std::string& CResultRecord::Field(int i) const {
    static const std::string kEmpty;
    return i >= 0 && i < m_nFields ? m_Fields[i] : kEmpty;
}

std::string& CResultRecord::StartField() {
    if (m_nFields == static_cast<int>(m_Fields.size()))
        m_Fields.emplace_back();
    std::string& field = m_Fields[m_nFields++];
    field.clear();
    return field;
}

CResultRecordReader::CResultRecordReader(std::istream& in) : m_In(in), m_Block(kBlockSize) {}

bool CResultRecordReader::Fill() {
    m_In.read(m_Block.data(), static_cast<std::streamsize>(m_Block.size()));
    m_pPos = m_Block.data();
    m_pEnd = m_pPos + m_In.gcount();
    return m_pPos != m_pEnd;
}

void CResultRecordReader::AppendPlainRun(std::string& field) {
    const char* start = m_pPos;
    while (m_pPos != m_pEnd && !IsSpecial(*m_pPos))
        ++m_pPos;
    field.append(start, m_pPos);
}

bool CResultRecordReader::Next(CResultRecord& record) {
    record.m_nFields = 0;
    std::string* field = &record.StartField();
    bool quoted = false, any = false;
    while (m_pPos != m_pEnd || Fill()) {
        any = true;
        AppendPlainRun(*field);
        if (m_pPos == m_pEnd)
            continue;
        char c = *m_pPos++;
        // A backslash as the very last byte of the input falls through to the final branch and is
        // kept as a plain character.
        if (c == '\\' && (m_pPos != m_pEnd || Fill()))
            *field += *m_pPos++;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            field = &record.StartField();
        else if (c == '\n' && !quoted)
            break;
        else
            *field += c;
    }
    // Only the last field loses a trailing "\r", which strips a CRLF line end; carriage returns in
    // earlier fields stay.
    if (!field->empty() && field->back() == '\r')
        field->pop_back();
    // any turns true with the first byte read, so a last line without a line end still counts as a
    // record.
    return any;
}
