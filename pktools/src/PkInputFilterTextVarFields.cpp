// Delimited text reader: splitting a record into its fields.
#include "PkRecordScan.h"

#include <pktools/PkInputFilterText.h>

#include <cstring>

// A field beyond the slots adds a slot and an empty column name. Returns how many fields
// fit into the slots now.
int CPkInputFilterTextVar::AddFieldSlot(int index) {
    if (index >= m_nCols) {
        m_nCols = index + 1;
        while (m_aColNames.GetSize() < m_nCols)
            AddColName(CPkString());
    }
    if (index >= m_vecFields.size())
        m_vecFields.resize(index + 1);
    return FieldSlots();
}

// The value is the length bytes at text (in the record text or the buffer of built fields).
inline void CPkInputFilterTextVar::StoreField(int index, const char* text, int length) {
    if (index >= FieldSlots())
        AddFieldSlot(index);
    m_vecFields.SetInRange(index, text, length);
}

void CPkInputFilterTextVar::EmptyFields() {
    m_vecFields.Begin();
}

void CPkInputFilterTextVar::ThrowUnterminated() const {
    CPkString message;
    message.Format(CPkTools::Message(21), static_cast<long>(m_nLine + 1),
                   static_cast<const char*>(m_strActRow.Left(500)));
    CPkException::Throw(message);
}

// Most fields hold neither encloser nor escape: they end at the next delimiter (or the
// end of the text) and are stored straight from the record text. The delimiters and the
// special bytes of each block of 64 are found at once, and the delimiters before the first
// special byte taken one after the other; a field with a special byte is built by the
// rules, one byte at a time.
int CPkInputFilterTextVar::GetFields() {
    int n = m_strActRow.GetLength();
    const char* text = m_vecFields.Share(m_strActRow);
    // A record wrapped as a whole in quotes other than the encloser is unwrapped first.
    if (n > 2 && text[0] == text[n - 1] && text[0] != m_cEncloser && (text[0] == '"' || text[0] == '\'')) {
        ++text;
        n -= 2;
    }
    m_pScan->Follow(m_cDelimiter, m_cEncloser, m_cEscape);
    const pk::detail::CPkFieldScan& scan = m_pScan->Fields();
    // Fields built by the rules go into a buffer indexed like the text.
    char* out = nullptr;
    int fields = 0, start = 0, slots = FieldSlots();
    bool open = n > 0, unterminated = false; // open: a field starts at start
    for (int block = 0; block < n;) {
        uint64_t delimiters, specials;
        scan.Masks64(text, block, n, delimiters, specials);
        for (uint64_t d = delimiters & ((specials & -specials) - 1); d; d &= d - 1) {
            int at = block + __builtin_ctzll(d);
            if (fields >= slots)
                slots = AddFieldSlot(fields);
            m_vecFields.SetInRange(fields++, text + start, at - start);
            start = at + 1;
        }
        if (!specials) {
            block += 64;
            continue;
        }
        if (!out)
            out = m_vecFields.Own(n);
        // Through copies, so that the counters of the plain path stay in registers.
        int counted = fields;
        bool ended = false;
        start = TakeFieldByRules(text, out, n, start, block + __builtin_ctzll(specials), counted, ended);
        fields = counted;
        unterminated = ended;
        slots = FieldSlots();
        open = start < n;
        block = start;
    }
    if (open)
        StoreField(fields++, text + start, n - start);
    m_vecFields.EmptyFrom(fields);
    m_nRowFields = fields;
    if (unterminated)
        ThrowUnterminated();
    return fields;
}

// Builds the field starting at start (the bytes up to special are plain) from text into
// out and stores it; returns where the next field starts, or n. unterminated is set when
// the text ends inside an enclosed field. out is indexed like the text and a field never
// grows longer than the text it came from, so fields never overlap.
int CPkInputFilterTextVar::TakeFieldByRules(const char* text, char* out, int n, int start, int special,
                                            int& fields, bool& unterminated) {
    const pk::detail::CPkByteScan& scan = m_pScan->FieldBreak();
    int w = start;
    bool inQuote = false, escapedLast = false;
    for (int i = start; i < n; ++i) {
        int plain = i == start ? special : scan.Find(text, i, n);
        memcpy(out + w, text + i, plain - i);
        w += plain - i;
        i = plain;
        if (i == n) {
            if (!inQuote)
                StoreField(fields++, out + start, w - start);
            break;
        }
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
        StoreField(fields++, out + start, w - start);
        if (c == m_cDelimiter && last)
            StoreField(fields++, out, 0);
        return i + 1;
    }
    // A record ending in an escaped character still delivers its last field.
    if (escapedLast && !inQuote)
        StoreField(fields++, out + start, w - start);
    unterminated = inQuote;
    return n;
}
