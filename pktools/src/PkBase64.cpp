/*
 * Encodes each group of three bytes as four characters of kAlphabet, and pads a short last group
 * with "=". Decoding collects six bits per alphabet character and gives out a byte each time eight
 * bits are available.
 */
#include "PkBase64.h"

namespace pk::detail {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

} // namespace

std::string Base64Encode(const unsigned char* data, size_t n) {
    std::string out;
    // One four-character group is produced for each started group of three bytes: 4 bytes give 8
    // characters.
    out.reserve((n + 2) / 3 * 4);
    for (size_t i = 0; i < n; i += 3) {
        unsigned group = data[i] << 16;
        if (i + 1 < n)
            group |= data[i + 1] << 8;
        if (i + 2 < n)
            group |= data[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        // With one byte left, the last two characters are "=", and with two bytes left, the last
        // one is.
        out += i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string Base64Decode(const char* text, size_t n) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (size_t i = 0; i < n && text[i] != '='; ++i) {
        int sextet = SextetOf(text[i]);
        if (sextet < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned>(sextet);
        count += 6;
        // "TWE=" yields 18 bits, which give 2 bytes; the 2 bits left over are dropped.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

} // namespace pk::detail
