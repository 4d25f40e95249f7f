/*
 * Converts text between Windows-1252 bytes and UTF-8. Cp1252ToUtf8 maps each byte through
 * UnicodeFromCp1252 to a code point and encodes it with AppendUtf8. Utf8ToCp1252 walks the input
 * one sequence at a time with DecodeUtf8 and maps each code point back with Cp1252FromUnicode. It
 * writes '?' wherever a sequence is malformed or has no 1252 byte, and reports whether no such
 * replacement happened.
 */
#include <pktools/PkEncoding.h>

#include "PkCharSet.h"

using pk::detail::Cp1252FromUnicode;
using pk::detail::UnicodeFromCp1252;

namespace {

// Emits one, two or three bytes by the size of the code point: 0x20AC becomes E2 82 AC, and 0xE9
// becomes C3 A9.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when it is malformed.
size_t DecodeUtf8(const std::string& text, size_t i, unsigned long& cp) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > text.size())
        return 0;
    // The lead byte keeps 0x7F >> len of its bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 that gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        unsigned char cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cont & 0x3F);
    }
    return len;
}

} // namespace

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text)
        AppendUtf8(out, UnicodeFromCp1252(c));
    return out;
}

bool Utf8ToCp1252(const std::string& utf8, std::string& text) {
    bool exact = true;
    text.clear();
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        unsigned long cp = 0;
        size_t len = DecodeUtf8(utf8, i, cp);
        int byte = -1;
        // A malformed sequence advances by one byte, so the next byte is tried as a fresh lead
        // byte.
        if (len == 0) {
            len = 1;
        } else {
            byte = Cp1252FromUnicode(cp);
            // The unassigned 1252 bytes travel as their C1 code points.
            if (byte < 0 && (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D))
                byte = static_cast<int>(cp);
        }
        if (byte < 0) {
            exact = false;
            byte = '?';
        }
        text += static_cast<char>(byte);
        i += len;
    }
    return exact;
}

// Drops the exactness flag; callers that must detect replaced characters use the two-argument
// form.
std::string Utf8ToCp1252(const std::string& utf8) {
    std::string text;
    Utf8ToCp1252(utf8, text);
    return text;
}
