// CPkFile: opening, positioning, reading and writing with code-page translation.
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <cstring>
#include <fcntl.h>

#include "PkCharSet.h"
#include "PkFileStream.h"

using pk::detail::CPkFileStream;

namespace {

// Longest line ReadString delivers; the work buffer holds it with room to spare.
constexpr long kMaxLine = 5118;
constexpr long kMinWorkBuffer = 5120;

// The open(2) flags of a CPkFile mode: "r", "w", "r+" or "w+".
int SystemFlags(int mode) {
    // Read and write together truncate only with the create flag, so "r+" keeps the content. Write
    // alone always creates and truncates, and every other mode opens read-only.
    bool reading = mode & CPkFile::read, writing = mode & CPkFile::write;
    if (reading && writing)
        return O_RDWR | ((mode & CPkFile::create) ? O_CREAT | O_TRUNC : 0);
    return writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
}

// Rejects a null or empty name, text together with binary, and a mode that neither reads nor
// writes.
bool ValidOpenRequest(const char* name, int mode) {
    if (!name || !*name)
        return false;
    if ((mode & CPkFile::text) && (mode & CPkFile::binary))
        return false;
    return (mode & (CPkFile::read | CPkFile::write)) != 0;
}

} // namespace

// The layout is allocated in every constructor, so the layout accessors always have one.
CPkFile::CPkFile(int) : m_pLayout(new PKFILELAYOUT) {}

CPkFile::CPkFile(const char* name, int mode, int) : m_pLayout(new PKFILELAYOUT) {
    Open(name, mode);
}

CPkFile::~CPkFile() {
    // The qualified call runs CPkFile's own Close, bypassing any override.
    CPkFile::Close();
    delete m_pLayout;
    delete[] m_pWorkBuffer;
}

bool CPkFile::Open(const char* name, int mode) {
    // Closes first, so a failed Open leaves the object closed rather than still on the old file.
    Close();
    if (ValidOpenRequest(name, mode))
        m_pStream = CPkFileStream::Open(Cp1252ToUtf8(name), SystemFlags(mode), (mode & text) != 0);
    if (!m_pStream)
        return false;
    MarkOpen(name, mode);
    return true;
}

void CPkFile::MarkOpen(const char* name, int mode) {
    m_FileName = name;
    m_nMode = mode;
    m_bOpen = true;
    m_bFailed = false;
}

void CPkFile::MarkClosed() {
    m_bOpen = false;
    m_FileName.Empty();
}

// The terminal and pipes of this platform end lines with "\n" alone, so the standard
// streams report text mode but leave line ends as they are.
void CPkFile::AttachStandardStream(int fd, int mode, const char* name) {
    Close();
    // The stream neither owns the descriptor nor translates line ends. When writing it writes
    // through, so each Write reaches the descriptor at once. Not owning the descriptor also makes
    // the stream unseekable.
    m_pStream = new CPkFileStream(fd, false, false, (mode & write) != 0);
    MarkOpen(name, mode);
}

void CPkFile::Close() {
    delete m_pStream;
    m_pStream = nullptr;
    MarkClosed();
}

__int64 CPkFile::Seek(__int64 offset, int origin) {
    if (!m_pStream)
        return 0;
    __int64 target = -1;
    // An unknown origin leaves target at -1, which SeekTo rejects, so the position stays. Either
    // way the result is the position after the attempt.
    if (origin == begin)
        target = offset;
    else if (origin == current)
        target = m_pStream->Tell() + offset;
    else if (origin == end)
        target = m_pStream->Size() + offset;
    m_pStream->SeekTo(target);
    return m_pStream->Tell();
}

__int64 CPkFile::Tell() {
    return m_pStream ? m_pStream->Tell() : 0;
}

__int64 CPkFile::GetSize() {
    __int64 size = m_pStream ? m_pStream->Size() : 0;
    // Size reports -1 when fstat fails; that becomes 0.
    return size < 0 ? 0 : size;
}

void CPkFile::Flush() {
    if (m_pStream)
        m_pStream->Flush();
}

bool CPkFile::Sync() {
    return m_pStream && m_pStream->Sync();
}

bool CPkFile::Failed() const {
    return m_bFailed || (m_pStream && m_pStream->Failed());
}

char* CPkFile::WorkBuffer(long n) {
    // The buffer only grows, and growing discards the old contents. ReadString and Write share
    // this buffer, and a returned pointer stays valid until a larger request.
    if (n > m_nWorkBufferSize) {
        delete[] m_pWorkBuffer;
        m_pWorkBuffer = nullptr;
        m_pWorkBuffer = new char[n];
        m_nWorkBufferSize = n;
    }
    return m_pWorkBuffer;
}

// ---- reading and writing --------------------------------------------------------------

long CPkFile::Read(void* buffer, long n, bool raw) {
    if (!m_pStream || !buffer || n <= 0)
        return 0;
    long count = static_cast<long>(m_pStream->Read(static_cast<char*>(buffer), static_cast<size_t>(n)));
    // Conversion runs in place on the bytes read, from the file code page to the buffer code page.
    if (!raw)
        Convert(buffer, count, true);
    return count;
}

bool CPkFile::ReadString(CPkString& line, bool raw) {
    if (!m_pStream)
        return false;
    char* buffer = WorkBuffer(kMinWorkBuffer);
    // 0 means end of file or a read error. A line longer than kMaxLine arrives as 5118-byte pieces
    // over successive calls.
    long count = static_cast<long>(m_pStream->ReadLine(buffer, kMaxLine));
    if (count == 0)
        return false;
    if (!raw)
        Convert(buffer, count, true);
    line.Assign(buffer, static_cast<int>(count));
    return true;
}

long CPkFile::ReadLine(void* buffer, long n, bool raw) {
    if (!m_bOpen || !buffer || n <= 0)
        return 0;
    // A line longer than n is cut to n bytes, and the position is set back to start + n so the
    // next call continues with the rest. With n = 10 and a 25-byte line, 10 bytes come back and
    // the position is start + 10. The buffer is zeroed first, so a shorter line is followed by
    // zeros, but a line of n bytes or more has no terminator.
    __int64 start = Tell();
    CPkString line;
    if (!ReadString(line, raw))
        return 0;
    memset(buffer, 0, static_cast<size_t>(n));
    long length = line.GetLength();
    if (length > n) {
        memcpy(buffer, static_cast<const char*>(line), static_cast<size_t>(n));
        Seek(start + n, begin);
        return n;
    }
    memcpy(buffer, static_cast<const char*>(line), static_cast<size_t>(length));
    return length;
}

long CPkFile::Write(const void* buffer, long n, bool raw) {
    if (!m_pStream || !buffer || n <= 0)
        return 0;
    const char* data = static_cast<const char*>(buffer);
    // Converts only when a translation table exists for the pair, and works on the work buffer so
    // the caller's bytes stay unchanged.
    if (!raw && pk::detail::TranslationTable(m_nBufferCharSet, m_nFileCharSet)) {
        char* work = WorkBuffer(n < kMinWorkBuffer ? kMinWorkBuffer : n);
        memcpy(work, data, static_cast<size_t>(n));
        Convert(work, n, false);
        data = work;
    }
    // All or nothing: the result is n on success and 0 on failure.
    return m_pStream->Write(data, static_cast<size_t>(n)) ? n : 0;
}

bool CPkFile::WriteLine(const char* text, bool raw) {
    // A null or empty text counts as written, and no line end is added.
    if (!text || !*text)
        return true;
    long n = static_cast<long>(strlen(text));
    return Write(text, n, raw) == n;
}

bool CPkFile::WriteLineWithCR(const char* text, bool raw) {
    long n = text ? static_cast<long>(strlen(text)) : 0;
    // The last byte of text is left out and "\r\n" is written in its place, so "abc\n" becomes
    // "abc\r\n". A one-byte text writes only the line end, and the line end is written even if the
    // text part failed.
    bool ok = n <= 1 || Write(text, n - 1, raw) == n - 1;
    return Write("\r\n", 2, raw) == 2 && ok;
}

// ---- character sets -------------------------------------------------------------------

void CPkFile::FileCharSet(int flags) {
    // The first flag present wins, in the order ascii, ansi, ansimix; flags with none of them
    // leave the setting unchanged.
    if (flags & ascii)
        m_nFileCharSet = ascii;
    else if (flags & ansi)
        m_nFileCharSet = ansi;
    else if (flags & ansimix)
        m_nFileCharSet = ansimix;
}

void CPkFile::BufferCharSet(int flags) {
    // Any flags without ascii select ansi.
    m_nBufferCharSet = (flags & ascii) ? ascii : ansi;
}

void CPkFile::Convert(void* buffer, long n, bool reading) {
    if (reading)
        Convert(m_nFileCharSet, m_nBufferCharSet, static_cast<unsigned char*>(buffer), n);
    else
        Convert(m_nBufferCharSet, m_nFileCharSet, static_cast<unsigned char*>(buffer), n);
}
