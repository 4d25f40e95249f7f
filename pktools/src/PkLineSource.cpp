/*
 * Implements the windowed reader. Peek refills the window only when it does not cover the
 * requested bytes at the position. NextChunk shortens the peeked bytes at the first line feed and
 * moves the position past them. Bind and Reset only forget the window, so the next Peek reads from
 * the file again.
 */
#include "PkLineSource.h"

#include <cstring>

void CPkLineSource::Reset() {
    m_nWindowLen = 0;
    m_n64WindowStart = 0;
    m_bWindowAtEnd = false;
}

bool CPkLineSource::Bind(const CPkFile& file) {
    if (m_pBoundFile == &file && m_nFileCharSet == file.FileCharSet() &&
        m_nBufferCharSet == file.BufferCharSet())
        return false;
    m_pBoundFile = &file;
    m_nFileCharSet = file.FileCharSet();
    m_nBufferCharSet = file.BufferCharSet();
    Reset();
    return true;
}

// The window holds [pos, pos + need) or everything from pos to the end of the file.
bool CPkLineSource::Covers(long need) const {
    __int64 end = m_n64WindowStart + m_nWindowLen;
    // A position before the window, or past its end, forces a refill.
    if (m_n64Pos < m_n64WindowStart || m_n64Pos > end)
        return false;
    // With a window over 0..65536, position 65000 and need 1000 end at 66000, so they are covered
    // only if the window already reaches the end of the file.
    return m_n64Pos + need <= end || m_bWindowAtEnd;
}

void CPkLineSource::Fill(CPkFile& file) {
    if (m_Window.empty())
        m_Window.resize(kWindowSize);
    m_n64WindowStart = m_n64Pos;
    m_nWindowLen = 0;
    m_bWindowAtEnd = true;
    // A failed seek leaves the window empty and marked as at the end, so Peek reports 0 bytes.
    if (file.Tell() != m_n64Pos && file.Seek(m_n64Pos, CPkFile::begin) != m_n64Pos)
        return;
    long n = file.Read(m_Window.data(), kWindowSize);
    m_nWindowLen = n > 0 ? n : 0;
    // A short read means the file ended inside the window.
    m_bWindowAtEnd = m_nWindowLen < kWindowSize;
}

const char* CPkLineSource::Peek(CPkFile& file, long maxLen, long& got) {
    if (!Covers(maxLen))
        Fill(file);
    __int64 available = m_n64WindowStart + m_nWindowLen - m_n64Pos;
    got = available < maxLen ? static_cast<long>(available) : maxLen;
    if (got <= 0) {
        got = 0;
        // Returns an empty string rather than null when no bytes are left.
        return "";
    }
    return m_Window.data() + (m_n64Pos - m_n64WindowStart);
}

const char* CPkLineSource::NextChunk(CPkFile& file, long maxLen, long& got) {
    const char* from = Peek(file, maxLen, got);
    if (const void* lineFeed = got > 0 ? memchr(from, '\n', got) : nullptr)
        got = static_cast<long>(static_cast<const char*>(lineFeed) - from) + 1;
    m_n64Pos += got;
    return from;
}
