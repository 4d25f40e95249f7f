#pragma once
// CPkByteScan: finds the next of up to four chosen bytes in a text. A record of an address
// file is mostly plain bytes (neither delimiter, encloser, escape nor line end); the
// readers jump over them sixteen at a time and look only at the bytes that matter.
// Reads never go past the text's end, so texts need no padding.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pk::detail {

class CPkByteScan {
public:
    static const int kMaxBytes = 4;

    // Chooses the bytes looked for; beyond kMaxBytes they are ignored, repeats are harmless.
    void Choose(std::initializer_list<char> bytes) {
        memset(m_bChosen, 0, sizeof m_bChosen);
        int k = 0;
        for (char c : bytes)
            if (k < kMaxBytes) {
                m_bChosen[static_cast<unsigned char>(c)] = true;
                memset(m_aNeedles[k++], c, sizeof m_aNeedles[0]);
            }
        for (int fill = k; k > 0 && fill < kMaxBytes; ++fill)
            memcpy(m_aNeedles[fill], m_aNeedles[0], sizeof m_aNeedles[0]);
    }

    bool IsChosen(char c) const { return m_bChosen[static_cast<unsigned char>(c)]; }

    // The index of the first chosen byte in text[from, n), or n when there is none.
    int Find(const char* text, int from, int n) const {
#if defined(__SSE2__)
        for (; from + 16 <= n; from += 16)
            if (unsigned mask = Match(text + from))
                return from + __builtin_ctz(mask);
        if (from >= n)
            return n;
        if (n >= 16) {
            // The last sixteen bytes once more, without those already looked at.
            unsigned mask = Match(text + n - 16) >> (16 - (n - from));
            return mask ? from + __builtin_ctz(mask) : n;
        }
#endif
        while (from < n && !IsChosen(text[from]))
            ++from;
        return from;
    }

    // Bit k set when text[from + k] is chosen, for the 64 bytes from from on; no bit at or
    // past n is set.
    uint64_t Mask64(const char* text, int from, int n) const {
        uint64_t mask = 0;
#if defined(__SSE2__)
        if (n >= 16) {
            for (int k = 0; k < 64 && from + k < n; k += 16) {
                int at = from + k;
                uint64_t bits = at + 16 <= n ? Match(text + at) : Match(text + n - 16) >> (at - (n - 16));
                mask |= bits << k;
            }
            return mask;
        }
#endif
        for (int k = 0; k < 64 && from + k < n; ++k)
            if (IsChosen(text[from + k]))
                mask |= uint64_t(1) << k;
        return mask;
    }

private:
#if defined(__SSE2__)
    unsigned Match(const char* at) const {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i hit = _mm_cmpeq_epi8(block, Needle(0));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, Needle(1)));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, Needle(2)));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, Needle(3)));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    }
    __m128i Needle(int k) const {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(m_aNeedles[k]));
    }
#endif

    alignas(16) char m_aNeedles[kMaxBytes][16] = {};
    bool m_bChosen[256] = {};
};

} // namespace pk::detail
