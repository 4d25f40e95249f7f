#pragma once
// Field descriptions of dBase tables: DBASEFIELD is one field as the readers find it in a
// file header, CDbaseField one field as the dBase writers are told to create it.
#include <pktools/PkString.h>

struct DBASEFIELD {
    char name[11] = {}; // the descriptor's first 10 bytes, NUL-terminated, in code page 1252
    char type = 0;      // dBase type letter as stored ('C', 'N', 'D', 'L', 'M', ...)
    int length = 0;     // width in bytes
    int offset = 0;     // from the first byte behind the deletion flag
};

class CDbaseField {
public:
    CDbaseField() = default;
    CDbaseField(const CDbaseField& other) = default;
    CDbaseField& operator=(const CDbaseField& other) = default;

    const CPkString& Name() const { return m_strName; }
    void Name(const CPkString& name) { m_strName = name; }
    char Type() const { return m_cType; }
    void Type(char type) { m_cType = type; }
    int Length() const { return m_nLength; }
    void Length(int length) { m_nLength = length; }
    int Decimals() const { return m_nDecimals; }
    void Decimals(int decimals) { m_nDecimals = decimals; }

private:
    char m_cType = 'C';
    int m_nLength = 0;
    int m_nDecimals = 0;
    CPkString m_strName;
};
