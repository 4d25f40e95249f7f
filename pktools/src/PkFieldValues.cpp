/*
 * Stores one record's field values: Share keeps the line in a CPkString, reserving length plus
 * kSpare when less room is left, and clears the owned buffer. Own sizes a byte buffer to n plus
 * kSpare. Begin resets the spans and both stores.
 */
#include <pktools/PkFieldValues.h>

void CPkFieldValues::Begin() {
    for (SSpan& span : m_Spans)
        span = SSpan();
    m_strShared = CPkString::Null();
    m_Own.clear();
}

const char* CPkFieldValues::Share(const CPkString& text) {
    m_Own.clear();
    m_strShared = text;
    if (text.GetCapacity() - text.GetLength() < kSpare)
        m_strShared.Reserve(text.GetLength() + kSpare);
    return m_strShared;
}

char* CPkFieldValues::Own(int n) {
    m_Own.resize(static_cast<size_t>(n > 0 ? n : 0) + kSpare);
    return m_Own.data();
}
