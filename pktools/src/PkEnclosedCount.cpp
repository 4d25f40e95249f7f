/*
 * Counts the bytes of a line skeleton for the delimiter search, leaving out enclosed parts or
 * escaped bytes. One helper walks the text once: a backslash skips itself and the byte after it,
 * an encloser switches between inside and outside, and only bytes outside are handed on.
 */
#include "PkEnclosedCount.h"

namespace pk::detail {
namespace {

// Calls visit(byte) for every byte outside enclosed parts, escapes resolved.
template <class Visit> void VisitOutsideEnclosed(const std::string& text, char encloser, Visit visit) {
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash in the last position moves i past the end, which ends the loop. The escaped
        // byte is never counted and never switches the encloser.
        if (c == '\\') {
            ++i;
        } else if (encloser != 0 && c == encloser) {
            inside = !inside;
        } else if (!inside) {
            visit(static_cast<unsigned char>(c));
        }
    }
}

} // namespace

int CountOutsideEnclosed(const std::string& text, char c, char encloser) {
    int n = 0;
    VisitOutsideEnclosed(text, encloser,
                         [&](unsigned char byte) { n += byte == static_cast<unsigned char>(c); });
    return n;
}

std::array<int, 128> CountAllOutsideEnclosed(const std::string& text, char encloser) {
    std::array<int, 128> counts{};
    VisitOutsideEnclosed(text, encloser, [&](unsigned char byte) {
        if (byte >= 0x01 && byte <= 0x7F)
            ++counts[byte];
    });
    return counts;
}

std::array<int, 128> CountSkippingEscaped(const std::string& text, char escape) {
    std::array<int, 128> counts{};
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // Here the escape byte itself is counted before the byte after it is skipped. With escape
        // '/', the text "/,," counts '/' once and ',' once.
        if (byte >= 0x01 && byte <= 0x7F)
            ++counts[byte];
        if (text[i] == escape)
            ++i;
    }
    return counts;
}

} // namespace pk::detail
