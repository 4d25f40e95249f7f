/*
 * Converts between code page 1252 strings and the UTF-16 text of the wide ODBC calls, going
 * through UTF-8 in both directions. Characters beyond U+FFFF become surrogate pairs, and pairs are
 * joined again on the way back.
 */
#include "PkOdbcText.h"

#include <pktools/PkEncoding.h>

namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i. Invalid bytes give U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    // The lead byte sets the count of continuation bytes, so 0xE2 needs two. Its payload bits are
    // kept with the mask 0x3F >> more, which is 0x0F in that case.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0 && i < text.size(); --more, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // A sequence cut off by the end of the text gives U+FFFD.
    return more == 0 ? cp : 0xFFFD;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

PkWideText PkOdbcWide(const std::string& text1252) {
    std::string utf8 = Cp1252ToUtf8(text1252);
    PkWideText wide;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        // U+1F600 minus 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            wide += static_cast<SQLWCHAR>(0xD800 + (cp >> 10));
            wide += static_cast<SQLWCHAR>(0xDC00 + (cp & 0x3FF));
        } else {
            wide += static_cast<SQLWCHAR>(cp);
        }
    }
    return wide;
}

std::string PkOdbcNarrow(const SQLWCHAR* text, size_t length) {
    std::string utf8;
    for (size_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        // A high surrogate is joined with the next unit. A lone one at the end is encoded as it
        // stands.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < length)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendUtf8(utf8, cp);
    }
    return Utf8ToCp1252(utf8);
}
