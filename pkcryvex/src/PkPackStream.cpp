// The stream's pieces travel from the writer to the compressing thread through a short
// queue. The thread runs the very compression step that packs a finished file, reading
// the queue as if it were that file: it asks for the same piece sizes, so the zlib stream
// comes out byte for byte as it would from the file.
#include "PkCryvexCodes.h"
#include "PkCryvexSteps.h"
#include "PkCryvexTempFile.h"
#include <pkcryvex/PkPackStream.h>
#include <pktools/PkFile.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const std::size_t kPieceBytes = 128 * 1024;
// How many full pieces may wait for the thread before Write waits.
const std::size_t kPiecesAhead = 8;
const int kBufferKiB = 128;

} // namespace

class CPkPackStream::CImpl {
public:
    CImpl();
    ~CImpl();
    bool Write(const unsigned char* data, std::size_t n);
    int Finish();
    CPkFile* Compressed() { return m_Compressed.File(); }
    // The thread's side: up to n bytes of the next piece, 0 at the end of the input.
    long Take(unsigned char* buffer, long n);

private:
    // The input of the compression step: the stream's queue, read like a file.
    class CQueueFile : public CPkFile {
    public:
        explicit CQueueFile(CImpl& stream) : m_Stream(stream) {}
        long Read(void* buffer, long n, bool) override {
            return m_Stream.Take(static_cast<unsigned char*>(buffer), n);
        }

    private:
        CImpl& m_Stream;
    };

    bool HandOver(std::vector<unsigned char>& piece);
    void Compress();
    void EndInput();

    CPkCryvexTempFile m_Compressed;
    CPkWorkBuffers m_Buffers;
    std::vector<unsigned char> m_Filling; // the writer's piece
    std::vector<unsigned char> m_Reading; // the thread's piece
    std::size_t m_nRead = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::vector<unsigned char>> m_Queue;
    bool m_bEnded = false;
    bool m_bFailed = false;
    int m_nCode = PKCV_OK;
    std::thread m_Thread;
};

CPkPackStream::CImpl::CImpl()
    : m_Compressed(CPkCryvexTempFile::TempDirectory() + "~", "e.tmp"), m_Buffers(kBufferKiB) {
    if (!m_Compressed.File()) {
        m_bFailed = true;
        m_nCode = PKCV_OPEN_FAILED;
        return;
    }
    m_Filling.reserve(kPieceBytes);
    m_Thread = std::thread([this] { Compress(); });
}

CPkPackStream::CImpl::~CImpl() {
    EndInput();
    if (m_Thread.joinable())
        m_Thread.join();
}

void CPkPackStream::CImpl::Compress() {
    CQueueFile input(*this);
    int code = PkCompress(input, *m_Compressed.File(), m_Buffers);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (code != PKCV_OK) {
        m_nCode = code;
        m_bFailed = true;
    }
    m_Changed.notify_all();
}

bool CPkPackStream::CImpl::Write(const unsigned char* data, std::size_t n) {
    while (n > 0) {
        std::size_t room = kPieceBytes - m_Filling.size();
        std::size_t part = n < room ? n : room;
        m_Filling.insert(m_Filling.end(), data, data + part);
        data += part;
        n -= part;
        if (m_Filling.size() == kPieceBytes && !HandOver(m_Filling))
            return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_bFailed && !m_bEnded;
}

// Queues the piece (leaving piece empty); false when the stream has failed or ended.
bool CPkPackStream::CImpl::HandOver(std::vector<unsigned char>& piece) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_bFailed || m_bEnded || m_Queue.size() < kPiecesAhead; });
    bool open = !m_bFailed && !m_bEnded;
    if (open)
        m_Queue.push_back(std::move(piece));
    piece = std::vector<unsigned char>();
    piece.reserve(kPieceBytes);
    m_Changed.notify_all();
    return open;
}

long CPkPackStream::CImpl::Take(unsigned char* buffer, long n) {
    if (m_nRead == m_Reading.size()) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_bEnded || !m_Queue.empty(); });
        if (m_Queue.empty())
            return 0;
        m_Reading = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_nRead = 0;
        m_Changed.notify_all();
    }
    std::size_t part = m_Reading.size() - m_nRead;
    if (part > static_cast<std::size_t>(n))
        part = static_cast<std::size_t>(n);
    std::memcpy(buffer, m_Reading.data() + m_nRead, part);
    m_nRead += part;
    return static_cast<long>(part);
}

void CPkPackStream::CImpl::EndInput() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bEnded = true;
    m_Changed.notify_all();
}

int CPkPackStream::CImpl::Finish() {
    if (!m_Filling.empty())
        HandOver(m_Filling);
    EndInput();
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_nCode == PKCV_OK)
        m_Compressed.File()->SeekToBegin();
    return m_nCode;
}

CPkPackStream::CPkPackStream() : m_pImpl(std::make_unique<CImpl>()) {}

CPkPackStream::~CPkPackStream() = default;

bool CPkPackStream::Write(const void* data, std::size_t n) {
    return m_pImpl->Write(static_cast<const unsigned char*>(data), n);
}

int CPkPackStream::Finish() {
    return m_pImpl->Finish();
}

CPkFile* CPkPackStream::Compressed() {
    return m_pImpl->Compressed();
}
