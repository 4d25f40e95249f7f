/*
 * Sizes the pair of buffers that the zlib steps share. Also provides read and write helpers that
 * loop until a request is filled or the file ends.
 */
#include "PkCryvexCodes.h"
#include "PkCryvexSteps.h"
#include <algorithm>
#include <pktools/PkFile.h>

CPkWorkBuffers::CPkWorkBuffers(int kib) {
    // The size is clamped to 1 to 2048 KiB. So 128 gives 131072 bytes per buffer, and 0 or a
    // negative value gives 1024.
    std::size_t bytes = static_cast<std::size_t>(std::clamp(kib, 1, 2048)) * 1024;
    in.resize(bytes);
    out.resize(bytes);
}

std::size_t PkReadFull(CPkFile& file, unsigned char* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // A zero or negative result ends the loop, so a short total means the end of the file or a
        // read error.
        long got = file.Read(buffer + done, static_cast<long>(n - done), true);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

int PkWriteAll(CPkFile& file, const unsigned char* buffer, std::size_t n) {
    if (n == 0)
        return PKCV_OK;
    long written = file.Write(buffer, static_cast<long>(n), true);
    return written == static_cast<long>(n) ? PKCV_OK : PKCV_WRITE_FAILED;
}
