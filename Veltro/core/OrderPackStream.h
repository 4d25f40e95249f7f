#pragma once
#include "OrderTeeFile.h"

#ifdef VELTRO_WITH_PKCRYVEX
#include <pkcryvex/PkPackStream.h>
#endif

// The order file's bytes on their way to packing; compressing them is the largest
// single cost of the order, and it runs beside the database work on a second core.
class COrderPackStream : public COrderBytesSink {
public:
#ifdef VELTRO_WITH_PKCRYVEX
    void Bytes(const char* data, std::size_t n) override {
        m_Stream.Write(data, n);
    }
    CPkPackStream m_Stream;
#else
    void Bytes(const char*, std::size_t) override {}
#endif
};
