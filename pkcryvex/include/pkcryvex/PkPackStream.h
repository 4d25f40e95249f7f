#pragma once
// CPkPackStream: a file compressed while it is being written, so that packing it needs
// no second pass over the finished file. The writer hands over every byte as it goes to
// the disk; a thread of the stream's own compresses them exactly as CPkCryvex::Pack
// compresses a file, into a temporary file ("e.tmp") that goes with the object. Memory
// stays bounded: Write waits while the thread is a few pieces behind.
#include <cstddef>
#include <memory>

class CPkFile;
class CPkCryvex;

class CPkPackStream {
public:
    // Starts the thread. When the temporary file cannot be created the stream has failed
    // from the start (Write returns false, Finish the error code).
    CPkPackStream();
    // Stops the thread and removes the temporary file; an unfinished stream is abandoned.
    ~CPkPackStream();
    CPkPackStream(const CPkPackStream&) = delete;
    CPkPackStream& operator=(const CPkPackStream&) = delete;

    // Copies n bytes into the stream; false once the stream has failed or was finished
    // (the bytes are then dropped).
    bool Write(const void* data, std::size_t n);
    // Ends the input and waits until everything is compressed; 0 or an engine error code
    // (CPkCryvex::ErrorText). Calling it again returns the same code.
    int Finish();

private:
    friend class CPkCryvex;
    // The compressed data after Finish returned 0; owned by the stream.
    CPkFile* Compressed();

    class CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
