#pragma once
// Compile-time conversion of UTF-8 source literals into code page 1252 bytes.
//
//   const char* text = "Datei kann nicht geöffnet werden"_cp;
//
// The sources stay UTF-8; the program text is 1252. A character that 1252 cannot
// represent stops the compilation, so no UTF-8 byte reaches a 1252 string by accident.
#include <cstddef>

namespace pk::detail {

consteval unsigned char Cp1252FromCodePoint(unsigned long cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    constexpr unsigned short high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (unsigned i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    throw "character not representable in code page 1252";
}

template <std::size_t N> struct CCp1252Literal {
    char text[N]{};
    consteval CCp1252Literal(const char (&utf8)[N]) {
        std::size_t out = 0;
        for (std::size_t i = 0; i + 1 < N;) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            unsigned long cp = 0;
            int extra = 0;
            if (c < 0x80) {
                cp = c;
            } else if ((c & 0xE0) == 0xC0) {
                cp = c & 0x1F;
                extra = 1;
            } else if ((c & 0xF0) == 0xE0) {
                cp = c & 0x0F;
                extra = 2;
            } else {
                throw "unsupported UTF-8 sequence";
            }
            for (int k = 1; k <= extra; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += 1 + extra;
            text[out++] = static_cast<char>(Cp1252FromCodePoint(cp));
        }
    }
};

} // namespace pk::detail

// The template parameter object has static storage, so the pointer stays valid.
template <pk::detail::CCp1252Literal L> constexpr const char* operator""_cp() { return L.text; }
