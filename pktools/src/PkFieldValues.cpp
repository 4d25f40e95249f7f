#include <pktools/PkFieldValues.h>

void CPkFieldValues::Share(const CPkString& text) {
    for (SSpan& span : m_Spans)
        span = SSpan();
    m_strShared = text;
    m_Own.clear();
}

char* CPkFieldValues::Own(int n) {
    m_Own.resize(n > 0 ? n : 0);
    return m_Own.data();
}
