#include "PkDbaseNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace pk::detail {

namespace {

// Like atol/atof: leading blanks and a sign are taken, the rest after the number ignored,
// no number at all is 0.
const char* SkipToNumber(const char* p, bool& negative) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return p;
}

// False when the number is too large for its type.
template <class T> bool LeadingNumber(const char* text, T& value) {
    bool negative = false;
    const char* p = SkipToNumber(text, negative);
    value = 0;
    if (std::from_chars(p, p + std::strlen(p), value).ec == std::errc::result_out_of_range)
        return false;
    value = negative ? -value : value;
    return true;
}

// Right-aligns text of n bytes in the field, or fills it with '*' when it does not fit.
void PlaceRightAligned(char* at, int length, const char* text, int n) {
    if (n > length) {
        std::memset(at, '*', length);
        return;
    }
    std::memset(at, ' ', length - n);
    std::memcpy(at + length - n, text, n);
}

// The digits of the value in text; -1 when the value has no text that could fit a field.
int NumberText(char* text, int size, int decimals, CPkString& value) {
    std::to_chars_result result{text, std::errc::value_too_large};
    if (decimals < 1) {
        long number = 0;
        if (LeadingNumber(static_cast<const char*>(value), number))
            result = std::to_chars(text, text + size, number);
    } else {
        value.Replace(',', '.');
        double number = 0;
        if (LeadingNumber(static_cast<const char*>(value), number) && std::isfinite(number))
            result = std::to_chars(text, text + size, number, std::chars_format::fixed, decimals);
    }
    return result.ec == std::errc() ? static_cast<int>(result.ptr - text) : -1;
}

} // namespace

void FormatDbaseNumber(char* at, int length, int decimals, CPkString& value) {
    char text[400];
    int n = NumberText(text, sizeof text, decimals, value);
    PlaceRightAligned(at, length, text, n < 0 ? length + 1 : n);
}

} // namespace pk::detail
