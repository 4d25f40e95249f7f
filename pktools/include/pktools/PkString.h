#pragma once
// CPkString: the reference-counted, copy-on-write byte string (code page 1252) used at
// every library boundary. Short texts (up to 20 bytes) live in a process-wide pool of
// 1000 slots of 21 bytes. Heap exhaustion throws CPkException* code 10.
#include <pktools/PkArray.h>

#include <cstring>

class CPkString {
public:
    class CPkStringData {
    public:
        CPkStringData() = default;
        virtual ~CPkStringData();
        char* m_pBuffer = nullptr; // NUL-terminated text, or null when empty
        int m_nRefs = 1;           // number of strings sharing this record
        int m_nLength = 0;         // bytes before the NUL
        int m_nCapacity = 0;       // >0 heap bytes, 0 none, <0 pool slot (-capacity-1)
        // Takes a buffer of n bytes (0 counts as 1) from the pool or the heap.
        void Allocate(int n);
        // Returns the buffer to the pool or the heap; leaves length and capacity 0.
        void Free();
        int Capacity() const { return m_nCapacity < 0 ? 21 : m_nCapacity; }
    };

    CPkString();
    CPkString(const char* s);
    CPkString(const CPkString& other);
    CPkString(char ch, int n);
    CPkString(const char* s, int n);
    explicit CPkString(long value);
    explicit CPkString(int value);
    virtual ~CPkString();

    CPkString& operator=(const CPkString& other);
    CPkString& operator=(const char* s);
    // The n bytes at s (NUL bytes included); reuses a private buffer that is large enough.
    CPkString& Assign(const char* s, int n);
    // As Assign, but an empty text too keeps a private buffer: a string that receives value
    // after value allocates only while the values grow. s may lie inside this string.
    CPkString& Reuse(const char* s, int n) {
        CPkStringData* data = m_pData;
        if (data->m_nRefs != 1 || !data->m_pBuffer || n >= data->Capacity())
            return n > 0 ? Assign(s, n) : (*this = "");
        if (n > 0)
            memmove(data->m_pBuffer, s, static_cast<size_t>(n));
        data->m_pBuffer[n > 0 ? n : 0] = 0;
        data->m_nLength = n > 0 ? n : 0;
        return *this;
    }
    // As Reuse, for a text that may be read 16 bytes from s whatever n is (it lies in a
    // buffer with spare bytes behind its end): up to 16 bytes are copied in one move.
    CPkString& ReuseFromPadded(const char* s, int n) {
        CPkStringData* data = m_pData;
        if (static_cast<unsigned>(n) > 16 || data->m_nRefs != 1 || !data->m_pBuffer || data->Capacity() <= 16)
            return Reuse(s, n);
        char block[16];
        memcpy(block, s, 16);
        memcpy(data->m_pBuffer, block, 16);
        data->m_pBuffer[n] = 0;
        data->m_nLength = n;
        return *this;
    }
    // Makes the text private with room for at least n bytes and the NUL; keeps the text.
    void Reserve(int n);
    CPkString& Empty();

    operator const char*() const { return m_pData->m_pBuffer ? m_pData->m_pBuffer : ""; }
    int GetLength() const { return m_pData->m_nLength; }
    bool IsEmpty() const { return m_pData->m_nLength == 0; }
    // Byte access without bounds check and without detaching a shared record.
    char& GetAt(int i) const { return m_pData->m_pBuffer[i]; }
    char& ElementAt(int i) const { return m_pData->m_pBuffer[i]; }
    char& operator[](int i) { return m_pData->m_pBuffer[i]; }
    char operator[](int i) const { return m_pData->m_pBuffer[i]; }
    // Reports 21 for a pool slot.
    int GetCapacity() const { return m_pData->Capacity(); }

    static const CPkString& Null();
    // The path separator of this platform ("/").
    static char PathSep() { return '/'; }

    int Compare(const char* s, int n = -1) const;
    int CompareNoCase(const char* s) const;
    bool operator==(const char* s) const { return Compare(s) == 0; }
    bool operator!=(const char* s) const { return Compare(s) != 0; }
    bool operator<(const char* s) const { return Compare(s) < 0; }
    bool operator<=(const char* s) const { return Compare(s) <= 0; }
    bool operator>(const char* s) const { return Compare(s) > 0; }
    bool operator>=(const char* s) const { return Compare(s) >= 0; }
    bool operator==(const CPkString& s) const { return Compare(s) == 0; }
    bool operator!=(const CPkString& s) const { return Compare(s) != 0; }
    bool operator<(const CPkString& s) const { return Compare(s) < 0; }

    CPkString& operator+=(const char* s);
    CPkString& operator+=(char ch);
    CPkString& operator+=(int value);
    CPkString& operator+=(long value);
    CPkString operator+(const char* s) const;
    CPkString operator+(char ch) const;
    CPkString operator+(int value) const;
    CPkString operator+(long value) const;

    CPkString Left(int n) const;
    CPkString Right(int n) const;
    CPkString Mid(int start, int count = -1) const;
    CPkString operator()(int start, int count) const { return Mid(start, count); }
    CPkString GetPathName(char sep = PathSep()) const;
    CPkString GetFileName(char sep = PathSep()) const;

    CPkString& MakeUpper();
    CPkString& MakeLower();
    CPkString& NoUmlaute();
    CPkString& MakeReverse();
    CPkString& TrimLeft();
    CPkString& TrimRight();
    CPkString& Trim();
    CPkString& TrimNewline();
    CPkString& Replace(char oldCh, char newCh);
    CPkString& Replace(const char* oldText, const char* newText);
    // printf-style; results longer than 4095 bytes are cut to 4095 bytes.
    CPkString& Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    CPkString& Convert(int from, int to);
    CPkString& ToAnsi();
    CPkString& ToAscii();
    CPkString& URLEncode(bool encode);

    int Find(char ch) const;
    int FindReverse(char ch) const;
    int Find(const char* s) const;
    bool ToBool() const;
    CPkString ToHex() const;
    CPkString FromHex() const;

    // Detaches, gives a writable heap buffer of n + 1 bytes holding at most n old bytes.
    char* GetBufferSetLength(int n);
    // n < 0: strlen of the buffer. Sets the length to n.
    void ReleaseBuffer(int n = -1);

protected:
    explicit CPkString(bool);
    // Makes the record private when it is shared.
    void Clone();
    void Release();
    void AssignData(CPkStringData* data);

    CPkStringData* m_pData;
};

inline bool operator==(const char* a, const CPkString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const char* a, const CPkString& b) {
    return b.Compare(a) != 0;
}

// Splits a text at one separator character; tokens are taken as they are.
class CPkStringTokenizer {
public:
    CPkStringTokenizer();
    CPkStringTokenizer(const char* text, char sep);
    CPkStringTokenizer(const CPkStringTokenizer& other);
    CPkStringTokenizer& operator=(const CPkStringTokenizer& other);
    virtual ~CPkStringTokenizer();

    void Set(const char* text, char sep);
    int NumberOfTokens() const { return m_Tokens.GetSize(); }
    // A copy of token i; "" for an index out of range.
    CPkString operator[](int i) const;

private:
    CPkArray<CPkString, CPkString&> m_Tokens;
    CPkString m_Text;
    char m_cSeparator = ';';
};
