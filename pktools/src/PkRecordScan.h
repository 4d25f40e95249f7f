#pragma once
// The byte sets with which the delimited reader jumps over plain bytes, chosen again
// whenever its delimiter, encloser or escape changes. A chosen byte is only looked at
// more closely, so choosing a byte that turns out to be plain (a 0 for "no encloser") is
// harmless; every byte that can matter is chosen.
#include "PkByteScan.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pk::detail {

// Finds the delimiters and the bytes that need the field rules (escape, encloser) of a
// record, 64 bytes in one pass over them.
class CPkFieldScan {
public:
    void Choose(char delimiter, char encloser, char escape) {
        m_cDelimiter = delimiter;
        m_cEncloser = encloser;
        m_cEscape = escape;
    }
    // Bit k of delimiters (specials) set when text[from + k] is the delimiter (the escape or
    // the encloser); no bit at or past n is set. A delimiter that is also the escape or the
    // encloser is a special byte too.
    void Masks64(const char* text, int from, int n, uint64_t& delimiters, uint64_t& specials) const {
        delimiters = specials = 0;
#if defined(__SSE2__)
        if (n >= 16) {
            __m128i delimiter = _mm_set1_epi8(m_cDelimiter), encloser = _mm_set1_epi8(m_cEncloser),
                    escape = _mm_set1_epi8(m_cEscape);
            for (int k = 0; k < 64 && from + k < n; k += 16) {
                int at = from + k;
                // The last bytes of the text are looked at in the sixteen that end with it.
                int shift = at + 16 <= n ? 0 : at - (n - 16);
                __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at - shift));
                unsigned d = _mm_movemask_epi8(_mm_cmpeq_epi8(block, delimiter));
                unsigned s = _mm_movemask_epi8(
                    _mm_or_si128(_mm_cmpeq_epi8(block, encloser), _mm_cmpeq_epi8(block, escape)));
                delimiters |= uint64_t(d >> shift) << k;
                specials |= uint64_t(s >> shift) << k;
            }
            return;
        }
#endif
        for (int k = 0; k < 64 && from + k < n; ++k) {
            char c = text[from + k];
            delimiters |= uint64_t(c == m_cDelimiter) << k;
            specials |= uint64_t(c == m_cEncloser || c == m_cEscape) << k;
        }
    }

private:
    char m_cDelimiter = 0;
    char m_cEncloser = 0;
    char m_cEscape = 0;
};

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
        m_Fields.Choose(delimiter, encloser, escape);
    }
    // Bytes that may end a record or open or close an enclosed field.
    const CPkByteScan& RecordEnd() const { return m_RecordEnd; }
    // Bytes that may end a field or change what is appended to it.
    const CPkByteScan& FieldBreak() const { return m_FieldBreak; }
    const CPkFieldScan& Fields() const { return m_Fields; }

private:
    CPkByteScan m_RecordEnd;
    CPkByteScan m_FieldBreak;
    CPkFieldScan m_Fields;
    bool m_bChosen = false;
    char m_cDelimiter = 0;
    char m_cEncloser = 0;
    char m_cEscape = 0;
};

} // namespace pk::detail
