/*
 * Compresses or decompresses a whole file as one zlib stream, using the caller's CPkWorkBuffers
 * for input and output. Each round fills the input buffer as far as the file allows. Drain then
 * writes out each chunk zlib produces, repeating while the output buffer comes back full.
 * Compression marks the end of the stream by the first short read, so the piece sizes the input
 * delivers decide where Z_FINISH is given.
 */
#include "PkCryvexCodes.h"
#include "PkCryvexSteps.h"
#include <memory>
#include <zlib.h>

namespace {

const int kLevel = 9;
const int kWindowBits = 15; // 32 KiB window, zlib header and trailer
const int kMemLevel = 8;

struct CDeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};
struct CInflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Hands the produced output to the file until the output buffer is not filled up.
template <typename Step>
int Drain(z_stream& stream, CPkFile& out, CPkWorkBuffers& buffers, Step step, int& result) {
    do {
        stream.next_out = buffers.out.data();
        stream.avail_out = static_cast<uInt>(buffers.out.size());
        // Z_BUF_ERROR is not in the failure list. A step that cannot progress therefore leaves
        // avail_out unchanged and ends the loop normally.
        result = step(&stream);
        if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
            result == Z_NEED_DICT)
            return PKCV_ZLIB_FAILED;
        if (int code = PkWriteAll(out, buffers.out.data(), buffers.out.size() - stream.avail_out))
            return code;
    } while (stream.avail_out == 0 && result != Z_STREAM_END);
    return PKCV_OK;
}

} // namespace

int PkCompress(CPkFile& in, CPkFile& out, CPkWorkBuffers& buffers) {
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return PKCV_ZLIB_FAILED;
    // The guard ends the zlib state on every return, including the early error returns.
    std::unique_ptr<z_stream, CDeflateEnd> end(&stream);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        std::size_t n = PkReadFull(in, buffers.in.data(), buffers.in.size());
        // With 128 KiB buffers, a 300 KiB file gives two full reads with Z_NO_FLUSH and then a 44
        // KiB read with Z_FINISH. A file of exactly 256 KiB needs a third, empty read before it
        // finishes.
        int flush = n < buffers.in.size() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = buffers.in.data();
        stream.avail_in = static_cast<uInt>(n);
        auto step = [flush](z_stream* s) { return deflate(s, flush); };
        if (int code = Drain(stream, out, buffers, step, result))
            return code;
    }
    return PKCV_OK;
}

int PkDecompress(CPkFile& in, CPkFile& out, CPkWorkBuffers& buffers) {
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBits) != Z_OK)
        return PKCV_ZLIB_FAILED;
    std::unique_ptr<z_stream, CInflateEnd> end(&stream);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        std::size_t n = PkReadFull(in, buffers.in.data(), buffers.in.size());
        if (n == 0)
            return PKCV_ZLIB_FAILED; // the data ends before the stream does
        stream.next_in = buffers.in.data();
        stream.avail_in = static_cast<uInt>(n);
        // Z_NO_FLUSH is enough because the loop ends on Z_STREAM_END from the stream's own
        // trailer. Bytes after the trailer in the last read are left unused.
        auto step = [](z_stream* s) { return inflate(s, Z_NO_FLUSH); };
        if (int code = Drain(stream, out, buffers, step, result))
            return code;
    }
    return PKCV_OK;
}
