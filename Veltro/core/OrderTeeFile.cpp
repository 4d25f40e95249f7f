#include "OrderTeeFile.h"

long COrderTeeFile::Write(const void* buffer, long n, bool raw) {
    long written = CPkOutputFile::Write(buffer, n, raw);
    if (m_pSink && written > 0)
        PassOn(static_cast<const char*>(buffer), written, raw);
    return written;
}

// The stream layer turns every line feed of a text-mode file into carriage return and
// line feed on the disk; the sink gets the bytes as they are there.
void COrderTeeFile::PassOn(const char* data, long n, bool raw) {
    m_Work.assign(data, data + n);
    if (!raw)
        Convert(m_Work.data(), n, false);
    if ((Mode() & CPkFile::text) == 0) {
        m_pSink->Bytes(m_Work.data(), m_Work.size());
        return;
    }
    m_Lines.clear();
    for (char c : m_Work) {
        if (c == '\n')
            m_Lines.push_back('\r');
        m_Lines.push_back(c);
    }
    m_pSink->Bytes(m_Lines.data(), m_Lines.size());
}
