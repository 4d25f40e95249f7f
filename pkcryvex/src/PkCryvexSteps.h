#pragma once
// The streaming steps of the packing engine. Each step reads its input from the
// current position to the end in pieces of the work buffer's size, so memory use
// does not grow with the file. Each returns 0 or an engine error code.
#include <cstddef>
#include <vector>

class CPkFile;
class CPkBlowfish;

// The engine's two work buffers (input side and output side).
struct CPkWorkBuffers {
    // The size is requested in KiB and clamped to 1 ... 2048.
    explicit CPkWorkBuffers(int kib);
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
};

// Reads until n bytes or the end of the file; returns the bytes read.
std::size_t PkReadFull(CPkFile& file, unsigned char* buffer, std::size_t n);
// Writes all n bytes; PKCV_WRITE_FAILED when fewer were written.
int PkWriteAll(CPkFile& file, const unsigned char* buffer, std::size_t n);

// A zlib stream (header and Adler-32 trailer), deflate level 9, 32 KiB window,
// memory level 8.
int PkCompress(CPkFile& in, CPkFile& out, CPkWorkBuffers& buffers);
// Inflates one zlib stream; bytes after its end (the cipher's padding) are ignored.
// Input that ends before the stream does is an error.
int PkDecompress(CPkFile& in, CPkFile& out, CPkWorkBuffers& buffers);

// Blowfish ECB; a last block of fewer than 8 bytes is filled up with 0x61 ("a").
int PkEncrypt(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher, CPkWorkBuffers& buffers);
// The inverse; a ciphertext whose length is not a multiple of 8 is an error.
int PkDecrypt(CPkFile& in, CPkFile& out, const CPkBlowfish& cipher, CPkWorkBuffers& buffers);
