#pragma once
// CPkInputFilterTextFix: text files of fixed-length records (line ends, if any, count as
// part of the record length). Record n lies at a computable offset, so positioning is
// direct and the record count follows from the file size; a truncated last record is
// never delivered.
//
// The skip (m_nSkip) is a number of BYTES: a leading part of the file before the first
// record. The record count, the skip check, FirstRow, AbsoluteRow and LoadColumnNames
// all use it so (the header record, when there is one, follows the skipped bytes).
#include <pktools/PkInputFilter.h>

class CPkInputFilterTextFix : public CPkInputFilter {
public:
    CPkInputFilterTextFix();
    CPkInputFilterTextFix(const CPkInputFilterTextFix&) = delete;
    CPkInputFilterTextFix& operator=(const CPkInputFilterTextFix&) = delete;
    ~CPkInputFilterTextFix() override;

    int NumCols() const override { return m_nCols; }
    long NumRows() override;
    bool FirstRow() override;
    bool NextRow() override;
    bool AbsoluteRow(long row) override;
    // The column's bytes with trailing white space removed; empty when the column lies
    // beyond the record length or col is out of range (negative counts from the end).
    void Value(int col, CPkString& value) override;
    void Init(const CPkString& fileName) override;
    void StartDescription(CPkString& line) override;
    void CopyFrom(CPkInputFilter* other) override;
    void WriteConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void LoadColumnNames() override;

    // ---- appended virtual operation ----
    // Values below 1 become 0; widths are cut from the end or appended as 0.
    virtual void NumCols(int n);

    // Negative lengths count as 0; the record count follows at the next Init.
    void RecordLen(int n);
    int RecordLen() const { return m_nRecordLen; }
    // Stored when smaller than the file size, else 0 (so any skip set before Init is 0).
    void Skip(int n);
    int Skip() const { return m_nSkip; }
    void ColLen(int col, int width);
    int ColLen(int col) const;
    // Sum of the widths before col; -1 outside 0 .. NumCols() - 1.
    int ColOffset(int col) const;
    void recalcNumRecords();

protected:
    bool SeekToRecord(long index);

    __int64 m_n64FileSize = 0;
    char* m_pRecord = nullptr;
    int m_nSkip = 0;
    CPkArray<int, int> m_aColLen;
    int m_nRecordLen = 0;

private:
    void AllocateRecord();
    long RecordsInFile() const;

    bool m_bRecordValid = false; // the buffer holds a complete record
};
