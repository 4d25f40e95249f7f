#pragma once
// Blowfish (16 rounds, ECB) over a 16-byte key, through OpenSSL's BF_ functions. A
// block is read as two big-endian 32-bit halves, as OpenSSL does.
#include <cstddef>
#include <memory>

class CPkBlowfish {
public:
    static const std::size_t kBlock = 8;
    static const std::size_t kKeyBytes = 16;

    CPkBlowfish();
    ~CPkBlowfish();
    CPkBlowfish(const CPkBlowfish&) = delete;
    CPkBlowfish& operator=(const CPkBlowfish&) = delete;

    void SetKey(const unsigned char* key);
    // n must be a multiple of kBlock; the data is replaced in place.
    void Encrypt(unsigned char* data, std::size_t n) const;
    void Decrypt(unsigned char* data, std::size_t n) const;

private:
    struct CSchedule;
    std::unique_ptr<CSchedule> m_pSchedule;
};
