// Delimited text reader: splitting a record into its fields.
#include <pktools/PkInputFilterText.h>

void CPkInputFilterTextVar::StoreField(int index, const char* text, int length) {
    if (index >= m_nCols) {
        m_nCols = index + 1;
        while (m_aColNames.GetSize() < m_nCols)
            AddColName(CPkString());
    }
    if (index >= static_cast<int>(m_vecFields.size()))
        m_vecFields.resize(index + 1);
    // Assigning text (rather than a fresh string) reuses the field's buffer.
    if (length > 0)
        m_vecFields[index].Assign(text, length);
    else if (!m_vecFields[index].IsEmpty())
        m_vecFields[index] = "";
}

void CPkInputFilterTextVar::EmptyFields() {
    for (CPkString& field : m_vecFields)
        if (!field.IsEmpty())
            field = "";
}

void CPkInputFilterTextVar::ThrowUnterminated() const {
    CPkString message;
    message.Format(CPkTools::Message(21), static_cast<long>(m_nLine + 1),
                   static_cast<const char*>(m_strActRow.Left(500)));
    CPkException::Throw(message);
}

int CPkInputFilterTextVar::GetFields() {
    const char* text = m_strActRow;
    int n = m_strActRow.GetLength();
    // A record wrapped as a whole in quotes other than the encloser is unwrapped first.
    if (n > 2 && text[0] == text[n - 1] && text[0] != m_cEncloser && (text[0] == '"' || text[0] == '\'')) {
        ++text;
        n -= 2;
    }
    // Fields are written into a work copy; each field starts at its own read position, so
    // that the copy never overtakes the text still to be read.
    m_vecWork.resize(n + 1);
    char* out = m_vecWork.data();
    int fields = 0, w = 0, fieldStart = 0;
    bool inQuote = false, escapedLast = false;
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        bool last = i == n - 1;
        if (m_cEscape && c == m_cEscape && !last) {
            out[w++] = text[++i];
            escapedLast = i == n - 1;
            continue;
        }
        if (m_cEncloser && c == m_cEncloser) {
            if (inQuote) {
                if (last || text[i + 1] == m_cDelimiter)
                    inQuote = false;
                else
                    out[w++] = c;
            } else if (i == 0 || text[i - 1] == m_cDelimiter) {
                inQuote = true;
            } else {
                out[w++] = c;
            }
            if (!last)
                continue;
        }
        if (inQuote || (c != m_cDelimiter && !last)) {
            if (c != m_cEncloser || !m_cEncloser)
                out[w++] = c;
            continue;
        }
        if (c != m_cDelimiter && c != m_cEncloser)
            out[w++] = c;
        StoreField(fields++, out + fieldStart, w - fieldStart);
        if (c == m_cDelimiter && last)
            StoreField(fields++, "", 0);
        w = fieldStart = i + 1;
    }
    // A record ending in an escaped character still delivers its last field.
    if (escapedLast && !inQuote)
        StoreField(fields++, out + fieldStart, w - fieldStart);
    for (int k = fields; k < m_nCols && k < static_cast<int>(m_vecFields.size()); ++k)
        if (!m_vecFields[k].IsEmpty())
            m_vecFields[k] = "";
    m_nRowFields = fields;
    if (inQuote)
        ThrowUnterminated();
    return fields;
}
