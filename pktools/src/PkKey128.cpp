/*
 * Holds a 128-bit key as 16 bytes, with byte 0 the least significant. The text form is 32 hex
 * digits, most significant byte first. Bit ranges number the bits 0..127, with bit n at position n
 * % 8 of byte n / 8. Equality and xor work byte by byte.
 */
#include <pktools/PkFile.h>

#include <cstring>
#include <utility>

#include "PkHex.h"

using pk::detail::HexValue;

namespace {

// Orders the bit numbers; false when either lies outside 0..127.
bool NormaliseRange(int& from, int& to) {
    if (from > to)
        std::swap(from, to);
    return from >= 0 && to <= 127;
}

} // namespace

void CPkKey128::Clear() {
    memset(m_Bytes, 0, sizeof m_Bytes);
}

bool CPkKey128::operator==(const CPkKey128& other) const {
    return memcmp(m_Bytes, other.m_Bytes, 16) == 0;
}

CPkKey128& CPkKey128::operator^=(const CPkKey128& other) {
    for (int i = 0; i < 16; ++i)
        m_Bytes[i] ^= other.m_Bytes[i];
    return *this;
}

CPkKey128 CPkKey128::operator^(const CPkKey128& other) const {
    CPkKey128 result(*this);
    return result ^= other;
}

void CPkKey128::ToString(CPkString& text) const {
    static const char digits[] = "0123456789ABCDEF";
    char out[33];
    for (int i = 0; i < 16; ++i) {
        // Byte 15 comes first, so m_Bytes[15] == 0xAB starts the text with "AB".
        out[2 * i] = digits[m_Bytes[15 - i] >> 4];
        out[2 * i + 1] = digits[m_Bytes[15 - i] & 15];
    }
    out[32] = 0;
    text = out;
}

void CPkKey128::FromString(const CPkString& text) {
    // Cleared first, so text of the wrong length or with a bad digit leaves the key cleared rather
    // than half set. Digits go to a scratch array that is copied only after all 32 have parsed.
    Clear();
    if (text.GetLength() != 32)
        return;
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i) {
        int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return;
        bytes[15 - i] = static_cast<unsigned char>(high << 4 | low);
    }
    memcpy(m_Bytes, bytes, 16);
}

bool CPkKey128::SetValue(int from, int to, int value) {
    if (!NormaliseRange(from, to))
        return false;
    for (int bit = from; bit <= to; ++bit) {
        // Bit k of value goes to bit from + k, and range bits past the 32nd get 0. For example,
        // SetValue(4, 7, 0xA) sets bits 5 and 7 of byte 0 and clears bits 4 and 6.
        unsigned char mask = static_cast<unsigned char>(1u << (bit % 8));
        unsigned shift = static_cast<unsigned>(bit - from);
        bool set = shift < 32 && ((static_cast<unsigned>(value) >> shift) & 1u);
        m_Bytes[bit / 8] =
            static_cast<unsigned char>(set ? m_Bytes[bit / 8] | mask : m_Bytes[bit / 8] & ~mask);
    }
    return true;
}

bool CPkKey128::GetValue(int from, int to, int& value) const {
    if (!NormaliseRange(from, to))
        return false;
    unsigned result = 0;
    // Only the first 32 bits of a wider range are read. A reversed range has already been swapped
    // by NormaliseRange.
    for (int bit = from; bit <= to && bit - from < 32; ++bit)
        if (m_Bytes[bit / 8] & (1u << (bit % 8)))
            result |= 1u << (bit - from);
    value = static_cast<int>(result);
    return true;
}
