// The character classes and segments a compiled pattern is made of.
#include <pktools/PatternMatcher.h>

void CCharClass::Add(unsigned char byte) {
    m_Bytes.set(byte);
}

void CCharClass::AddRange(signed char low, signed char high) {
    // Both bounds are included, so -2 to -1 sets bytes 254 and 255; a low bound above the high one
    // adds nothing.
    for (int value = low; value <= high; ++value)
        m_Bytes.set(static_cast<unsigned char>(value));
}

void CCharClass::Finish(bool invert) {
    // Folding covers only A to Z and comes before the inversion, so an inverted case-insensitive
    // class of 'a' excludes both 'a' and 'A'.
    if (!m_bCaseSensitive) {
        for (int upper = 'A'; upper <= 'Z'; ++upper) {
            int lower = upper + ('a' - 'A');
            if (m_Bytes.test(upper) || m_Bytes.test(lower)) {
                m_Bytes.set(upper);
                m_Bytes.set(lower);
            }
        }
    }
    if (invert)
        m_Bytes.flip();
}

bool CExtString::FitsAt(const unsigned char* text, int at, int end) const {
    // With 3 classes and end 10, a match at 7 fits and a match at 8 fails.
    if (at < 0 || at + GetLength() > end)
        return false;
    for (const CCharClass& position : m_Classes)
        if (!position.Contains(text[at++]))
            return false;
    return true;
}

int CExtString::FindForward(const unsigned char* text, int from, int end) const {
    // Returns the first fitting start at or after from, else -1.
    for (int at = from; at + GetLength() <= end; ++at)
        if (FitsAt(text, at, end))
            return at;
    return -1;
}
