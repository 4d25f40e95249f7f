/*
 * Implements a reference-counted string. Each CPkString points at a CPkStringData record whose
 * m_nRefs counts the strings sharing it, and Release deletes the record with its last reference. A
 * change writes into the buffer in place only when the string is the sole owner and the text fits;
 * otherwise it builds a fresh record and then releases the old one. Empty input shares the record
 * of Null(). Small buffers come from a pool, and a pool slot is marked by a negative capacity.
 */
#include <pktools/PkFile.h>
#include <pktools/PkString.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PkStringPool.h"

using namespace pk::detail;

// ---- data record ----------------------------------------------------------------------

CPkString::CPkStringData::~CPkStringData() {
    Free();
}

void CPkString::CPkStringData::Allocate(int n) {
    if (n < 1)
        n = 1;
    // Pool slots are tried first for small requests; when TakePoolSlot gives no slot, the buffer
    // comes from the heap instead.
    if (n <= kPoolSlotSize) {
        int slot = TakePoolSlot();
        if (slot >= 0) {
            m_pBuffer = PoolSlotBuffer(slot);
            // Stores the slot as a negative capacity, so slot 0 becomes -1 and slot 5 becomes -6.
            // Free turns it back with -m_nCapacity - 1; a capacity of 0 means there is no buffer
            // to free.
            m_nCapacity = -slot - 1;
            return;
        }
    }
    m_pBuffer = new (std::nothrow) char[n];
    if (!m_pBuffer)
        CPkException::Throw(10);
    m_nCapacity = n;
}

void CPkString::CPkStringData::Free() {
    if (m_nCapacity < 0)
        ReturnPoolSlot(-m_nCapacity - 1);
    else if (m_nCapacity > 0)
        delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_nLength = 0;
    m_nCapacity = 0;
}

namespace {

CPkString::CPkStringData* NewRecord() {
    auto* data = new (std::nothrow) CPkString::CPkStringData;
    if (!data)
        CPkException::Throw(10);
    return data;
}

// A fresh record holding the n bytes at s.
CPkString::CPkStringData* NewRecord(const char* s, int n) {
    // The record is deleted again if allocating its buffer throws. One extra byte holds the
    // terminating 0.
    CPkString::CPkStringData* data = NewRecord();
    try {
        data->Allocate(n + 1);
    } catch (...) {
        delete data;
        throw;
    }
    memcpy(data->m_pBuffer, s, n);
    data->m_pBuffer[n] = 0;
    data->m_nLength = n;
    return data;
}

} // namespace

// ---- construction and assignment ------------------------------------------------------

CPkString::CPkString(bool) : m_pData(NewRecord()) {}

const CPkString& CPkString::Null() {
    // Never destroyed, so strings in static objects may outlive every other static.
    static const CPkString* null = new CPkString(true);
    return *null;
}

CPkString::CPkString() : m_pData(Null().m_pData) {
    ++m_pData->m_nRefs;
}

CPkString::CPkString(const char* s) : m_pData(nullptr) {
    // Null and "" share the record of Null() instead of allocating one.
    if (!s || !*s)
        AssignData(Null().m_pData);
    else
        m_pData = NewRecord(s, static_cast<int>(strlen(s)));
}

CPkString::CPkString(const CPkString& other) : m_pData(other.m_pData) {
    ++m_pData->m_nRefs;
}

CPkString::CPkString(char ch, int n) : m_pData(nullptr) {
    if (n < 1) {
        // A count below 1 gives a record of its own, not the shared one from Null().
        m_pData = NewRecord();
        return;
    }
    char* text = new char[n];
    memset(text, ch, n);
    try {
        m_pData = NewRecord(text, n);
    } catch (...) {
        delete[] text;
        throw;
    }
    delete[] text;
}

CPkString::CPkString(const char* s, int n) : m_pData(nullptr) {
    if (n < 1 || !s)
        AssignData(Null().m_pData);
    else
        m_pData = NewRecord(s, n);
}

CPkString::CPkString(long value) : m_pData(nullptr) {
    char text[32];
    int n = snprintf(text, sizeof text, "%ld", value);
    m_pData = NewRecord(text, n);
}

CPkString::CPkString(int value) : CPkString(static_cast<long>(value)) {}

CPkString::~CPkString() {
    Release();
}

void CPkString::AssignData(CPkStringData* data) {
    m_pData = data;
    ++m_pData->m_nRefs;
}

void CPkString::Release() {
    // Every copy and assignment adds a reference, so the record is freed only when the last string
    // sharing it lets go.
    if (m_pData && --m_pData->m_nRefs == 0)
        delete m_pData;
    m_pData = nullptr;
}

CPkString& CPkString::operator=(const CPkString& other) {
    if (m_pData != other.m_pData) {
        CPkStringData* keep = other.m_pData;
        ++keep->m_nRefs;
        Release();
        m_pData = keep;
    }
    return *this;
}

CPkString& CPkString::operator=(const char* s) {
    if (!s)
        s = "";
    int n = static_cast<int>(strlen(s));
    // The text is copied in place only when no other string sees the buffer. memmove allows s to
    // point into this string's own text.
    if (m_pData->m_nRefs == 1 && m_pData->m_pBuffer && n < m_pData->Capacity() - 1) {
        memmove(m_pData->m_pBuffer, s, n + 1);
        m_pData->m_nLength = n;
        return *this;
    }
    return *this = CPkString(s);
}

CPkString& CPkString::Assign(const char* s, int n) {
    if (n < 1 || !s)
        return Empty();
    // n bytes plus the terminator fit when n < Capacity(); a shared record is never written to.
    if (m_pData->m_nRefs == 1 && m_pData->m_pBuffer && n < m_pData->Capacity()) {
        memmove(m_pData->m_pBuffer, s, n);
        m_pData->m_pBuffer[n] = 0;
        m_pData->m_nLength = n;
        return *this;
    }
    return *this = CPkString(s, n);
}

CPkString& CPkString::Empty() {
    // A string that is already empty keeps its record as it is.
    if (!IsEmpty())
        *this = Null();
    return *this;
}

void CPkString::Reserve(int n) {
    int length = GetLength();
    if (n < length)
        n = length;
    // Keeps the record when this string is its sole owner and n bytes fit. Otherwise the string
    // gets a record of its own with n + 1 bytes, so after the call it is unshared. For example,
    // "abc" shared by two strings with Reserve(10) gets a new 11-byte record holding "abc".
    if (m_pData->m_nRefs == 1 && m_pData->m_pBuffer && n < m_pData->Capacity())
        return;
    CPkStringData* data = NewRecord();
    try {
        data->Allocate(n + 1);
    } catch (...) {
        delete data;
        throw;
    }
    if (length > 0)
        memcpy(data->m_pBuffer, m_pData->m_pBuffer, length);
    data->m_pBuffer[length] = 0;
    data->m_nLength = length;
    Release();
    m_pData = data;
}

void CPkString::Clone() {
    // Detaches from a shared record by copying its capacity, its text and the terminator. If the
    // shared record has no buffer, the copy has none either.
    if (m_pData->m_nRefs <= 1)
        return;
    CPkStringData* copy = NewRecord();
    if (m_pData->m_pBuffer) {
        try {
            copy->Allocate(m_pData->Capacity());
        } catch (...) {
            delete copy;
            throw;
        }
        memcpy(copy->m_pBuffer, m_pData->m_pBuffer, m_pData->m_nLength + 1);
        copy->m_nLength = m_pData->m_nLength;
    }
    Release();
    m_pData = copy;
}

// ---- comparison -----------------------------------------------------------------------

int CPkString::Compare(const char* s, int n) const {
    const char* mine = *this;
    if (!s)
        s = "";
    // An n of -1 compares the whole strings. Any other negative n compares 0 bytes, so the result
    // is 0.
    return n == -1 ? strcmp(mine, s) : strncmp(mine, s, n < 0 ? 0 : n);
}

int CPkString::CompareNoCase(const char* s) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(static_cast<const char*>(*this));
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    // Only A to Z are folded. For "Abc" against "aBD" the result is 'c' - 'd' = -1.
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    while (*a && fold(*a) == fold(*b))
        ++a, ++b;
    return fold(*a) - fold(*b);
}

// ---- concatenation --------------------------------------------------------------------

CPkString& CPkString::operator+=(const char* s) {
    if (!s || !*s)
        return *this;
    int n = static_cast<int>(strlen(s));
    // Always builds a new record. The old one is released only after both copies, so s may point
    // into this string's own text.
    CPkStringData* data = NewRecord();
    try {
        data->Allocate(GetLength() + n + 1);
    } catch (...) {
        delete data;
        throw;
    }
    memcpy(data->m_pBuffer, static_cast<const char*>(*this), GetLength());
    memcpy(data->m_pBuffer + GetLength(), s, n + 1);
    data->m_nLength = GetLength() + n;
    Release();
    m_pData = data;
    return *this;
}

CPkString& CPkString::operator+=(char ch) {
    // A 0 character gives an empty text, so the string stays unchanged.
    char text[2] = {ch, 0};
    return *this += text;
}

CPkString& CPkString::operator+=(int value) {
    return *this += CPkString(value);
}
CPkString& CPkString::operator+=(long value) {
    return *this += CPkString(value);
}
CPkString CPkString::operator+(const char* s) const {
    return CPkString(*this) += s;
}
CPkString CPkString::operator+(char ch) const {
    return CPkString(*this) += ch;
}
CPkString CPkString::operator+(int value) const {
    return CPkString(*this) += value;
}
CPkString CPkString::operator+(long value) const {
    return CPkString(*this) += value;
}

// ---- parts ----------------------------------------------------------------------------

CPkString CPkString::Left(int n) const {
    if (n < 1)
        return CPkString();
    return CPkString(*this, n < GetLength() ? n : GetLength());
}

CPkString CPkString::Right(int n) const {
    if (n < 1)
        return CPkString();
    if (n > GetLength())
        n = GetLength();
    return CPkString(static_cast<const char*>(*this) + GetLength() - n, n);
}

CPkString CPkString::Mid(int start, int count) const {
    if (start < 0 || start >= GetLength())
        return CPkString();
    // A negative count or one that runs past the end takes the rest of the string, so
    // "abcdef".Mid(2, 10) gives "cdef".
    if (count < 0 || start + count > GetLength())
        count = GetLength() - start;
    return CPkString(static_cast<const char*>(*this) + start, count);
}

CPkString CPkString::GetPathName(char sep) const {
    int i = FindReverse(sep);
    // The separator is kept. When FindReverse gives 3 for "dir/a.txt", the result is "dir/";
    // without a separator the result is empty.
    return i < 0 ? CPkString() : Left(i + 1);
}

CPkString CPkString::GetFileName(char sep) const {
    int i = FindReverse(sep);
    // Without a separator the whole string is returned. For "dir/a.txt" the result is "a.txt".
    return i < 0 ? *this : Mid(i + 1, -1);
}
