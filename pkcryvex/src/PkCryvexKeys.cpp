#include "PkCryvexKeys.h"
#include "PkBlowfish.h"
#include "PkCryvexCodes.h"
#include <cstring>
#include <string>

namespace {

// The master key of every key file this library writes. Changing it makes all
// existing key files unreadable.
const char kMasterKey[] = "caed83e1b8f493142e2cd61e8c081d27";

// A longer login name counts with its first 199 characters.
const std::size_t kLoginLimit = 199;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
    if (std::strlen(text) != 2 * CPkBlowfish::kKeyBytes)
        return PKCV_BAD_KEY;
    for (std::size_t i = 0; i < CPkBlowfish::kKeyBytes; ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return PKCV_BAD_KEY;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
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
