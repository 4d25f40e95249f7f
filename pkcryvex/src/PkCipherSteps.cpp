/*
 * Encrypts and decrypts a file piece by piece with Blowfish in ECB mode, through the shared work
 * buffers. Encryption fills a short last piece up to a whole block with a fixed padding byte.
 * Decryption refuses any ciphertext whose length is not a whole number of blocks.
 */
#include "PkBlowfish.h"
#include "PkCryvexCodes.h"
#include "PkCryvexSteps.h"
#include <cstring>

namespace {

const unsigned char kPadding = 0x61;

// Rounds n up to the next multiple of the block size by filling bytes after n, so the buffer must
// have room for them: for n = 13, rest is 5, 3 bytes are filled and 16 is returned.
std::size_t PadToBlock(unsigned char* data, std::size_t n) {
    std::size_t rest = n % CPkBlowfish::kBlock;
    if (rest == 0)
        return n;
    std::size_t fill = CPkBlowfish::kBlock - rest;
    std::memset(data + n, kPadding, fill);
    return n + fill;
}

} // namespace

int PkEncrypt(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher, CPkWorkBuffers& buffers) {
    // The buffer is a whole number of blocks, so only the very last piece is short.
    std::size_t piece = buffers.in.size() - buffers.in.size() % CPkBlowfish::kBlock;
    for (;;) {
        std::size_t n = PkReadFull(in, buffers.in.data(), piece);
        if (n == 0)
            return PKCV_OK;
        n = PadToBlock(buffers.in.data(), n);
        cipher.Encrypt(buffers.in.data(), n);
        if (int code = PkWriteAll(out, buffers.in.data(), n))
            return code;
        // A short piece means the input has ended, so no further read is made.
        if (n < piece)
            return PKCV_OK;
    }
}

int PkDecrypt(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher, CPkWorkBuffers& buffers) {
    std::size_t piece = buffers.in.size() - buffers.in.size() % CPkBlowfish::kBlock;
    for (;;) {
        std::size_t n = PkReadFull(in, buffers.in.data(), piece);
        // A length that is not a whole number of blocks means the ciphertext was cut off or not
        // made by PkEncrypt; the test also passes for zero, which ends the loop just below.
        if (n % CPkBlowfish::kBlock != 0)
            return PKCV_CIPHER_FAILED;
        if (n == 0)
            return PKCV_OK;
        cipher.Decrypt(buffers.in.data(), n);
        if (int code = PkWriteAll(out, buffers.in.data(), n))
            return code;
        if (n < piece)
            return PKCV_OK;
    }
}
