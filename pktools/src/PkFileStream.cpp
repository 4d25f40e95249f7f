/*
 * Buffers a POSIX descriptor for both reading and writing through one buffer. While reading, the
 * buffer holds file bytes from offset m_nBase, m_nLen of them, with m_nPos the read position.
 * While writing, it holds m_nPos bytes still to go to m_nBase. A read first flushes pending writes
 * and a write first drops unread bytes, so both states share one logical position. Seekable
 * descriptors are accessed at explicit offsets, and text streams deliver "\r\n" as "\n" and write
 * "\n" as "\r\n".
 */
#include "PkFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pk::detail {
namespace {

// Bytes kept before the read position when the buffer is refilled, so that a reader may
// step back over the line it has just read (lines are at most 5118 bytes).
constexpr size_t kKeepBehind = 8192;

bool IsDirectory(int fd) {
    struct stat st;
    // open can succeed on a directory when reading, so Open rejects directories here.
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CPkFileStream* CPkFileStream::Open(const std::string& path, int flags, bool text) {
    // O_CLOEXEC keeps the descriptor out of programs started with exec. The process umask narrows
    // 0666 when the file is created.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    if (IsDirectory(fd)) {
        ::close(fd);
        return nullptr;
    }
    return new CPkFileStream(fd, text, true, false);
}

CPkFileStream::CPkFileStream(int fd, bool text, bool ownsFd, bool writeThrough)
    : m_nFd(fd), m_bText(text), m_bOwnsFd(ownsFd), m_bWriteThrough(writeThrough),
      m_pBuffer(new char[kBufferSize]) {
    // Standard streams may be pipes or shared with stdio: they use the descriptor's own offset.
    m_bSeekable = ownsFd && lseek(fd, 0, SEEK_CUR) >= 0;
}

CPkFileStream::~CPkFileStream() {
    FlushWrites();
    if (m_bOwnsFd)
        ::close(m_nFd);
    delete[] m_pBuffer;
}

// ---- system calls ---------------------------------------------------------------------

long CPkFileStream::RawRead(char* out, size_t n, int64_t offset) {
    for (;;) {
        // Retries when a signal interrupts; otherwise returns the byte count, 0 at end of file or
        // -1 on error. Seekable descriptors read at the given offset and leave the descriptor's
        // own offset alone.
        ssize_t got = m_bSeekable ? pread(m_nFd, out, n, offset) : ::read(m_nFd, out, n);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool CPkFileStream::RawWrite(const char* data, size_t n, int64_t offset) {
    while (n > 0) {
        ssize_t put = m_bSeekable ? pwrite(m_nFd, data, n, offset) : ::write(m_nFd, data, n);
        if (put < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure, so the loop cannot spin forever. Partial writes
        // continue from where they stopped.
        if (put <= 0)
            return false;
        data += put, n -= put, offset += put;
    }
    return true;
}

// ---- reading --------------------------------------------------------------------------

void CPkFileStream::PrepareForReading() {
    // Pending writes go out first. Afterwards m_nPos and m_nLen are both 0, so the next read
    // refills at the end of what was flushed.
    if (m_bWriting)
        FlushWrites();
}

// Called when every buffered byte is consumed; keeps the position unchanged.
bool CPkFileStream::Fill() {
    // Keeps up to kKeepBehind consumed bytes at the front and reads after them. With m_nLen 20000,
    // 8192 bytes stay, m_nBase rises by 11808 and the read starts at m_nBase + 8192. Returns false
    // at end of file or on error, with m_nPos still equal to m_nLen.
    size_t keep = std::min(m_nLen, kKeepBehind);
    memmove(m_pBuffer, m_pBuffer + m_nLen - keep, keep);
    m_nBase += static_cast<int64_t>(m_nLen - keep);
    m_nLen = m_nPos = keep;
    long got = RawRead(m_pBuffer + keep, kBufferSize - keep, m_nBase + static_cast<int64_t>(keep));
    if (got <= 0)
        return false;
    m_nLen += static_cast<size_t>(got);
    return true;
}

bool CPkFileStream::PeekIsNewline() {
    if (m_nPos == m_nLen && !Fill())
        return false;
    return m_pBuffer[m_nPos] == '\n';
}

// Text mode: a "\r" that ends the bytes delivered so far pairs with a "\n" still unread.
void CPkFileStream::CollapseLineEnd(char* out, size_t& count, size_t max) {
    if (!m_bText || count == 0 || count > max || out[count - 1] != '\r')
        return;
    // For a split pair, the "\r" becomes "\n" and the peeked "\n" is consumed, which gives the
    // same result as a pair collapsed within one chunk.
    if (PeekIsNewline()) {
        out[count - 1] = '\n';
        ++m_nPos;
    }
}

namespace {

// Removes the "\r" of every "\r\n" pair inside [data, data + n); returns the new length.
size_t CollapsePairs(char* data, size_t n) {
    // Work starts at the first "\r", so a range without one costs one memchr. A "\r" in the last
    // byte is kept for CollapseLineEnd. Example: "a\r\nb" (4 bytes) becomes "a\nb" (3).
    char* cr = static_cast<char*>(memchr(data, '\r', n));
    if (!cr)
        return n;
    char* out = cr;
    for (const char* in = cr; in < data + n; ++in)
        if (!(*in == '\r' && in + 1 < data + n && in[1] == '\n'))
            *out++ = *in;
    return static_cast<size_t>(out - data);
}

} // namespace

size_t CPkFileStream::Read(char* out, size_t n) {
    PrepareForReading();
    size_t count = 0;
    while (count < n) {
        if (m_nPos == m_nLen && !Fill())
            break;
        size_t take = std::min(m_nLen - m_nPos, n - count);
        memcpy(out + count, m_pBuffer + m_nPos, take);
        m_nPos += take;
        // In text mode a chunk may deliver fewer bytes than it consumed, so the loop keeps filling
        // until n bytes are delivered or the file ends.
        count += m_bText ? CollapsePairs(out + count, take) : take;
        CollapseLineEnd(out, count, n);
    }
    return count;
}

size_t CPkFileStream::ReadLine(char* out, size_t max) {
    PrepareForReading();
    size_t count = 0;
    while (count < max) {
        if (m_nPos == m_nLen && !Fill())
            break;
        const char* from = m_pBuffer + m_nPos;
        size_t take = std::min(m_nLen - m_nPos, max - count);
        const char* nl = static_cast<const char*>(memchr(from, '\n', take));
        if (nl)
            take = static_cast<size_t>(nl - from) + 1;
        memcpy(out + count, from, take);
        m_nPos += take;
        count += take;
        if (nl) {
            // count - 2 may reach into an earlier chunk, so a "\r" at the end of one fill still
            // pairs with a "\n" at the start of the next.
            if (m_bText && count >= 2 && out[count - 2] == '\r')
                out[count - 2] = '\n', --count;
            return count;
        }
    }
    // Reached when max bytes arrived without "\n" or the file ended; the next call reads the rest
    // of a long line.
    CollapseLineEnd(out, count, max);
    return count;
}

// ---- writing --------------------------------------------------------------------------

void CPkFileStream::PrepareForWriting() {
    if (m_bWriting)
        return;
    // The logical read position becomes the write position, and the read-ahead is dropped.
    m_nBase += static_cast<int64_t>(m_nPos);
    m_nPos = m_nLen = 0;
    m_bWriting = true;
}

bool CPkFileStream::FlushWrites() {
    if (!m_bWriting)
        return true;
    // m_nBase advances even when the write fails, and the failure stays recorded in m_bFailed.
    bool ok = m_nPos == 0 || RawWrite(m_pBuffer, m_nPos, m_nBase);
    m_nBase += static_cast<int64_t>(m_nPos);
    m_nPos = 0;
    m_bWriting = false;
    if (!ok)
        m_bFailed = true;
    return ok;
}

bool CPkFileStream::Put(const char* data, size_t n) {
    // When the new bytes would overflow the buffer, pending bytes are flushed first. Data of a
    // whole buffer or more then bypasses the buffer.
    if (m_nPos + n > kBufferSize) {
        if (!FlushWrites())
            return false;
        PrepareForWriting();
    }
    if (n >= kBufferSize) {
        bool ok = RawWrite(data, n, m_nBase);
        m_nBase += static_cast<int64_t>(n);
        m_bFailed = m_bFailed || !ok;
        return ok;
    }
    memcpy(m_pBuffer + m_nPos, data, n);
    m_nPos += n;
    return true;
}

bool CPkFileStream::Write(const char* data, size_t n) {
    PrepareForWriting();
    bool ok = true;
    const char* end = data + n;
    // In text mode every "\n" is written as "\r\n": "a\nb" goes out as "a\r\nb".
    while (ok && m_bText && data < end) {
        const char* nl = static_cast<const char*>(memchr(data, '\n', static_cast<size_t>(end - data)));
        if (!nl)
            break;
        ok = Put(data, static_cast<size_t>(nl - data)) && Put("\r\n", 2);
        data = nl + 1;
    }
    ok = ok && Put(data, static_cast<size_t>(end - data));
    // Write-through streams flush after every call.
    if (ok && m_bWriteThrough)
        ok = FlushWrites();
    return ok;
}

bool CPkFileStream::Flush() {
    // Also false when an earlier write failed, even if nothing is pending.
    return FlushWrites() && !m_bFailed;
}

bool CPkFileStream::Sync() {
    return Flush() && fsync(m_nFd) == 0;
}

// ---- positions ------------------------------------------------------------------------

bool CPkFileStream::SeekTo(int64_t position) {
    if (position < 0 || !m_bSeekable)
        return false;
    // After the flush, m_nLen is cleared, so only the flushed end position lies inside the window.
    if (m_bWriting) {
        FlushWrites();
        m_nLen = 0;
    }
    // A target inside the bytes held only moves m_nPos: with m_nBase 1000 and m_nLen 500, 1200
    // sets m_nPos to 200. Any other target empties the buffer, and the next read fills from that
    // target.
    if (position >= m_nBase && position <= m_nBase + static_cast<int64_t>(m_nLen)) {
        m_nPos = static_cast<size_t>(position - m_nBase);
        return true;
    }
    m_nBase = position;
    m_nPos = m_nLen = 0;
    return true;
}

int64_t CPkFileStream::Size() {
    // Pending writes are flushed first so the size includes them; the result is -1 when fstat
    // fails.
    FlushWrites();
    struct stat st;
    if (fstat(m_nFd, &st) != 0)
        return -1;
    return st.st_size;
}

} // namespace pk::detail
