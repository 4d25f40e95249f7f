#pragma once
// CPkFileStream: the buffered descriptor under CPkFile. One 64 KiB buffer serves reading
// and writing; repositioning inside the read buffer keeps it, which the record readers
// rely on (they seek after every record). In text mode it behaves like the Windows stream
// layer: "\r\n" reads as "\n" and "\n" is written as "\r\n". Positions are file offsets.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pk::detail {

class CPkFileStream {
public:
    static constexpr size_t kBufferSize = 64 * 1024;

    // Opens (or creates) a file; null when the system refuses. The path is UTF-8.
    static CPkFileStream* Open(const std::string& path, int flags, bool text);
    // Wraps a descriptor that stays open after the stream (the standard streams); writes
    // go to the system at once.
    CPkFileStream(int fd, bool text, bool ownsFd, bool writeThrough);
    ~CPkFileStream();
    CPkFileStream(const CPkFileStream&) = delete;
    CPkFileStream& operator=(const CPkFileStream&) = delete;

    // Up to n bytes; 0 at the end or on a read error.
    size_t Read(char* out, size_t n);
    // Up to max bytes, stopping after the first "\n"; 0 at the end.
    size_t ReadLine(char* out, size_t max);
    // Buffers n bytes; false (and the stream is marked failed) when the system refuses.
    bool Write(const char* data, size_t n);
    bool Flush();
    bool Sync();
    // Moves to an absolute position; false when it is negative or the file cannot seek.
    bool SeekTo(int64_t position);
    int64_t Tell() const { return m_nBase + static_cast<int64_t>(m_nPos); }
    // The size on disk after writing what is buffered; -1 when unknown.
    int64_t Size();
    bool Failed() const { return m_bFailed; }

private:
    bool Fill();
    void PrepareForReading();
    void PrepareForWriting();
    bool PeekIsNewline();
    bool Put(const char* data, size_t n);
    bool FlushWrites();
    long RawRead(char* out, size_t n, int64_t offset);
    bool RawWrite(const char* data, size_t n, int64_t offset);
    void CollapseLineEnd(char* out, size_t& count, size_t max);

    int m_nFd;
    bool m_bText;
    bool m_bOwnsFd;
    bool m_bWriteThrough;
    bool m_bSeekable;
    bool m_bWriting = false; // the buffer holds m_nPos bytes not yet written
    bool m_bFailed = false;
    int64_t m_nBase = 0; // file offset of m_pBuffer[0]
    size_t m_nLen = 0;   // valid read-ahead bytes in the buffer
    size_t m_nPos = 0;   // cursor within the buffer
    char* m_pBuffer;
};

} // namespace pk::detail
