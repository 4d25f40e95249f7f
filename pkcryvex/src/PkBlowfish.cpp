// BF_set_key and BF_ecb_encrypt are deprecated in OpenSSL 3 but need no provider; the
// file format is fixed to this cipher, so this one file uses them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "PkBlowfish.h"
#include <openssl/blowfish.h>

struct CPkBlowfish::CSchedule {
    BF_KEY key;
};

CPkBlowfish::CPkBlowfish() : m_pSchedule(std::make_unique<CSchedule>()) {}

CPkBlowfish::~CPkBlowfish() = default;

void CPkBlowfish::SetKey(const unsigned char* key) {
    BF_set_key(&m_pSchedule->key, static_cast<int>(kKeyBytes), key);
}

void CPkBlowfish::Encrypt(unsigned char* data, std::size_t n) const {
    for (std::size_t i = 0; i + kBlock <= n; i += kBlock)
        BF_ecb_encrypt(data + i, data + i, &m_pSchedule->key, BF_ENCRYPT);
}

void CPkBlowfish::Decrypt(unsigned char* data, std::size_t n) const {
    for (std::size_t i = 0; i + kBlock <= n; i += kBlock)
        BF_ecb_encrypt(data + i, data + i, &m_pSchedule->key, BF_DECRYPT);
}
