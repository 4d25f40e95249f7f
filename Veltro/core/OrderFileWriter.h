#pragma once
// COrderFileWriter: the plain order file "VltOut.txt" line by line: the header with the
// customer's details, one delimited line of 15 fields per address record, and the
// trailer that counts the records and every line of the file (itself included). The
// file is written in text mode and code page 1252 into a temporary file that replaces
// the old one only when Finish succeeds.
#include "CustomerDetails.h"
#include "OrderTeeFile.h"

#include <pktools/PkOutputFilterText.h>
#include <pktools/PkString.h>

#include <memory>

struct COrderHeader {
    CCustomerDetails m_Customer;
    CPkString m_ShortVersion;
    CPkString m_ProjectId;
    CPkString m_ProjectName;
};

class COrderFileWriter {
public:
    static constexpr int kFields = 15;

    COrderFileWriter();
    // Discards an unfinished file (the old file stays).
    ~COrderFileWriter();
    COrderFileWriter(const COrderFileWriter&) = delete;
    COrderFileWriter& operator=(const COrderFileWriter&) = delete;

    // Starts the file and writes the header lines and "Daten"; false when the file
    // cannot be created or written. Every byte of the file also goes to sink (not owned;
    // null for none) until Finish.
    bool Begin(const char* path, const COrderHeader& header, COrderBytesSink* sink = nullptr);
    // One record line from fields[0 .. kFields-1]; false when the write fails.
    bool WriteRecord(const CPkString* fields);
    // Writes the trailer and puts the file in place; false (old file kept) on failure.
    bool Finish();

    long Records() const { return m_nRecords; }
    long Lines() const { return m_nLines; }
    // The trailer for a count of records and of lines (the trailer included).
    static CPkString Trailer(long records, long lines);

private:
    bool WriteLine(const CPkString& line);

    COrderTeeFile m_File;
    CPkOutputFilterTextVar m_Filter;
    long m_nRecords = 0;
    long m_nLines = 0;
};
