#pragma once
// COrderTeeFile: the order file's output file, which also hands every byte it puts on
// the disk to a sink (packing compresses them while the order is still being made).
// Text mode and character set apply to the sink's bytes exactly as to the file's.
#include <pktools/PkOutputFile.h>

#include <cstddef>
#include <vector>

// Receives the bytes of the order file in the order they are written.
class COrderBytesSink {
public:
    virtual ~COrderBytesSink() = default;
    virtual void Bytes(const char* data, std::size_t n) = 0;
};

class COrderTeeFile : public CPkOutputFile {
public:
    // The sink is not owned; null hands the bytes to nobody.
    void SetSink(COrderBytesSink* sink) { m_pSink = sink; }
    // Writes like CPkOutputFile; what the file accepted goes to the sink as well.
    long Write(const void* buffer, long n, bool raw = false) override;

private:
    void PassOn(const char* data, long n, bool raw);

    COrderBytesSink* m_pSink = nullptr;
    std::vector<char> m_Work;  // the bytes in the file's character set
    std::vector<char> m_Lines; // and with the line ends of the disk
};
