#pragma once
// The byte sets with which the delimited reader jumps over plain bytes, chosen again
// whenever its delimiter, encloser or escape changes. A chosen byte is only looked at
// more closely, so choosing a byte that turns out to be plain (a 0 for "no encloser") is
// harmless; every byte that can matter is chosen.
#include "PkByteScan.h"

namespace pk::detail {

class CPkRecordScan {
public:
    void Follow(char delimiter, char encloser, char escape) {
        if (m_bChosen && delimiter == m_cDelimiter && encloser == m_cEncloser && escape == m_cEscape)
            return;
        m_bChosen = true;
        m_cDelimiter = delimiter;
        m_cEncloser = encloser;
        m_cEscape = escape;
        m_RecordEnd.Choose({'\0', '\n', escape, encloser});
        m_FieldBreak.Choose({delimiter, escape, encloser});
    }
    // Bytes that may end a record or open or close an enclosed field.
    const CPkByteScan& RecordEnd() const { return m_RecordEnd; }
    // Bytes that may end a field or change what is appended to it.
    const CPkByteScan& FieldBreak() const { return m_FieldBreak; }

private:
    CPkByteScan m_RecordEnd;
    CPkByteScan m_FieldBreak;
    bool m_bChosen = false;
    char m_cDelimiter = 0;
    char m_cEncloser = 0;
    char m_cEscape = 0;
};

} // namespace pk::detail
