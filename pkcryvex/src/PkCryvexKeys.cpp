#include "PkCryvexKeys.h"
#include "PkBlowfish.h"
#include "PkCryvexCodes.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <pktools/PkFile.h>
#include <string>

namespace {

// The master key of every key file this library writes. Changing it makes all
// existing key files unreadable.
const char kMasterKey[] = "caed83e1b8f493142e2cd61e8c081d27";

// A longer login name counts with its first 199 characters.
const std::size_t kLoginLimit = 199;

std::string RepeatToSixteen(const char* login) {
    std::string name(login, strnlen(login, kLoginLimit));
    std::string text = name;
    if (name.empty())
        return std::string(16, '\0');
    while (text.size() < 16)
        text += name;
    return text;
}

} // namespace

int PkKeyFromText(const char* text, unsigned char* key) {
    const std::size_t digits = 2 * CPkBlowfish::kKeyBytes;
    if (std::strlen(text) != digits ||
        !std::all_of(text, text + digits, [](unsigned char c) { return std::isxdigit(c); }))
        return PKCV_BAD_KEY;
    CPkKey128 value;
    value.FromString(text);
    // The first pair of digits is the most significant byte of the 128-bit value.
    for (std::size_t i = 0; i < CPkBlowfish::kKeyBytes; ++i)
        key[i] = value.m_Bytes[CPkBlowfish::kKeyBytes - 1 - i];
    return PKCV_OK;
}

void PkKeyFileKey(const char* login, unsigned char* key) {
    static const int kOrder[16] = {1, 14, 4, 0, 8, 6, 5, 15, 13, 3, 9, 7, 10, 2, 12, 11};
    std::string u = RepeatToSixteen(login);
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<unsigned char>(u[kOrder[i]]);
    unsigned char master[CPkBlowfish::kKeyBytes];
    PkKeyFromText(kMasterKey, master);
    CPkBlowfish cipher;
    cipher.SetKey(master);
    cipher.Encrypt(key, 16);
}
