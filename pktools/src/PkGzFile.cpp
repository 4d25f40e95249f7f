// CPkGzFile: the CPkFile interface over zlib's gzip file functions. Positions and sizes
// count uncompressed bytes.
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr long kMaxLine = 5118;
constexpr unsigned kSizeBlock = 100000;

gzFile Gz(void* handle) {
    return static_cast<gzFile>(handle);
}

// zlib reports a cut-off stream only through its error state, not through the count.
bool StreamDamaged(void* handle) {
    int error = Z_OK;
    gzerror(Gz(handle), &error);
    return error != Z_OK;
}

// zlib's gzip files cannot be read and written at once, so "r+" and "w+" are refused.
const char* GzMode(int mode) {
    bool reading = mode & CPkFile::read, writing = mode & CPkFile::write;
    if (reading == writing)
        return nullptr;
    return reading ? "rb" : "wb9";
}

// Opens the file itself (to refuse directories and to convert the name) and hands the
// descriptor to zlib.
gzFile OpenGz(const char* name, const char* gzMode) {
    bool reading = gzMode[0] == 'r';
    int fd = ::open(Cp1252ToUtf8(name).c_str(),
                    (reading ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC) | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    gzFile gz = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) ? gzdopen(fd, gzMode) : nullptr;
    if (!gz)
        ::close(fd);
    return gz;
}

} // namespace

CPkGzFile::CPkGzFile() {
    m_bCompressed = true;
}

CPkGzFile::CPkGzFile(const char* name, int mode) {
    m_bCompressed = true;
    Open(name, mode);
}

CPkGzFile::~CPkGzFile() {
    Close();
}

bool CPkGzFile::Open(const char* name, int mode) {
    Close();
    const char* gzMode = GzMode(mode);
    if (!name || !*name || (mode & text) || !gzMode)
        return false;
    m_pGz = OpenGz(name, gzMode);
    if (!m_pGz)
        return false;
    MarkOpen(name, mode);
    return true;
}

void CPkGzFile::Close() {
    if (m_pGz && gzclose(Gz(m_pGz)) != Z_OK)
        m_bFailed = true;
    m_pGz = nullptr;
    MarkClosed();
}

// ---- positions ------------------------------------------------------------------------

__int64 CPkGzFile::Seek(__int64 offset, int origin) {
    if (!m_pGz)
        return 0;
    if (origin == begin)
        gzseek(Gz(m_pGz), offset, SEEK_SET);
    else if (origin == current)
        gzseek(Gz(m_pGz), offset, SEEK_CUR);
    else if (origin == end)
        gzseek(Gz(m_pGz), GetSize() - offset, SEEK_SET);
    return Tell();
}

__int64 CPkGzFile::Tell() {
    return m_pGz ? gztell(Gz(m_pGz)) : -1;
}

// Reading: the whole stream is read through once to learn its uncompressed size.
__int64 CPkGzFile::GetSize() {
    if (!m_pGz)
        return 0;
    if (m_nMode & write)
        return gztell(Gz(m_pGz));
    __int64 position = gztell(Gz(m_pGz));
    gzrewind(Gz(m_pGz));
    char* block = WorkBuffer(kSizeBlock);
    __int64 size = 0;
    for (int got; (got = gzread(Gz(m_pGz), block, kSizeBlock)) > 0;)
        size += got;
    gzseek(Gz(m_pGz), position, SEEK_SET);
    return size;
}

void CPkGzFile::Flush() {
    if (m_pGz && (m_nMode & write) && gzflush(Gz(m_pGz), Z_SYNC_FLUSH) != Z_OK)
        m_bFailed = true;
}

// ---- reading and writing --------------------------------------------------------------

long CPkGzFile::Read(void* buffer, long n, bool raw) {
    if (!m_pGz || !buffer || n <= 0)
        return 0;
    int got = gzread(Gz(m_pGz), buffer, static_cast<unsigned>(n));
    if (got <= 0) {
        m_bFailed = m_bFailed || StreamDamaged(m_pGz);
        return 0;
    }
    if (!raw)
        Convert(buffer, got, true);
    return got;
}

bool CPkGzFile::ReadString(CPkString& line, bool raw) {
    if (!m_pGz)
        return false;
    char* buffer = WorkBuffer(kMaxLine + 2);
    if (!gzgets(Gz(m_pGz), buffer, kMaxLine + 1)) {
        m_bFailed = m_bFailed || StreamDamaged(m_pGz);
        return false;
    }
    long count = static_cast<long>(strlen(buffer));
    if (!raw)
        Convert(buffer, count, true);
    line.Assign(buffer, static_cast<int>(count));
    return true;
}

long CPkGzFile::Write(const void* buffer, long n, bool raw) {
    if (!m_pGz || !buffer || n <= 0)
        return 0;
    const void* data = buffer;
    if (!raw) {
        char* work = WorkBuffer(n);
        memcpy(work, buffer, static_cast<size_t>(n));
        Convert(work, n, false);
        data = work;
    }
    int put = gzwrite(Gz(m_pGz), data, static_cast<unsigned>(n));
    if (put <= 0)
        m_bFailed = true;
    return put > 0 ? put : 0;
}
