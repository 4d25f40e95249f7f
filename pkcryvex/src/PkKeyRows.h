#pragma once
// The key rows of a decrypted key file: four header lines, then one key a line,
// "number;key;status", read through the delimited text reader (no encloser).
#include <pktools/PkInputFilterText.h>

// The key a row holds, and where the row begins in the key file (to mark it later).
struct CPkChosenKey {
    CPkString key;
    long nNumber = 0;
    __int64 n64RowStart = 0;
};

class CPkKeyRows {
public:
    // The rows are read from keyFile, which stays the caller's.
    explicit CPkKeyRows(CPkFile& keyFile);

    CPkInputFilter& Filter() { return m_Reader; }
    bool First() { return m_Reader.FirstRow(); }
    bool Next() { return m_Reader.NextRow(); }
    long Number();
    CPkString Key();
    CPkString Status();
    // The key of the current row.
    CPkChosenKey Chosen();

private:
    CPkString Column(int col);

    CPkInputFilterTextVar m_Reader;
};

// Sets the status letter of the row that begins at rowStart to "U" (the last character
// before the line end). False when the row cannot be read or written back.
bool PkMarkKeyUsed(CPkFile& keyFile, __int64 rowStart);
