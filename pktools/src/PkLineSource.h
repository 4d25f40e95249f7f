#pragma once
// CPkLineSource: reads a CPkFile forward through a window of its own, with a position of
// its own, and hands out line chunks the way CPkFile::ReadLine does. The delimited reader
// jumps back to record starts constantly (after every record, on cache hits, when it
// restarts); inside the window such a jump costs no system call. The window holds bytes
// already translated by the file's character sets and is dropped when the file object or
// its character sets change.
#include <pktools/PkFile.h>

#include <vector>

class CPkLineSource {
public:
    static const long kWindowSize = 65536;

    // Forgets the window (the file or its contents may have changed).
    void Reset();
    // True (and the window forgotten) when file is not the file, or not in the character
    // sets, that the window was filled from.
    bool Bind(const CPkFile& file);
    void SetPos(__int64 pos) { m_n64Pos = pos < 0 ? 0 : pos; }
    __int64 Pos() const { return m_n64Pos; }
    // The bytes from the position up to and including the first line feed, at most maxLen
    // of them; got is their count, 0 at the end of the file. The position moves behind
    // them. The bytes stay valid until the next call.
    const char* NextChunk(CPkFile& file, long maxLen, long& got);
    // The bytes from the position on, at most maxLen of them; got is their count, 0 at the
    // end of the file. The position stays. The bytes stay valid until the next call.
    const char* Peek(CPkFile& file, long maxLen, long& got);

private:
    bool Covers(long need) const;
    void Fill(CPkFile& file);

    std::vector<char> m_Window;
    __int64 m_n64WindowStart = 0;
    long m_nWindowLen = 0;
    bool m_bWindowAtEnd = false;
    __int64 m_n64Pos = 0;
    const CPkFile* m_pBoundFile = nullptr;
    int m_nFileCharSet = 0;
    int m_nBufferCharSet = 0;
};
