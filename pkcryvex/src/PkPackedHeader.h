#pragma once
// The text header of a packed file: identification, format version, key number,
// login name, an optional extra line and an empty line; the ciphertext follows.
#include <string>

class CPkFile;

struct CPkPackedHeader {
    long nKeyNumber = 0;
    std::string login;
};

// Reads one line with its line feed (raw bytes); false at the end of the file.
bool PkReadLine(CPkFile& file, std::string& line);

// Lines 1 to 6; a null extraLine gives no fifth line.
std::string PkPackedHeaderText(long keyNumber, const char* login, const char* extraLine);
// Reads lines 1 to 4: PKCV_READ_FAILED for a missing line, PKCV_BAD_PACKED_FILE for
// a wrong one.
int PkReadPackedHeader(CPkFile& in, CPkPackedHeader& header);
// Reads the optional extra line and the empty line that ends the header, leaving the
// file at the ciphertext.
int PkSkipPackedHeaderEnd(CPkFile& in);
