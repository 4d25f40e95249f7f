#pragma once
// CPkOutputFilter: the record writer. The caller sets the columns, attaches a file,
// optionally writes a header, then per row InitRow, Value for each column and WriteRow,
// and finishes with ReleaseFile. The virtual operations are used across libraries, so
// their order is part of the library interface: new ones are only ever appended.
//
// Failures to write show only in the results of WriteRow and WriteHeader. Setters
// ignore column indexes outside the columns. The filter owns an attached file only when
// UseFile was told so; filters are freed with Delete() by whoever created them.
#include <pktools/PkArray.h>
#include <pktools/PkFile.h>
#include <pktools/PkString.h>

#include <cstddef>
#include <vector>

class CPkConfigFile;

class CPkOutputFilter {
public:
    CPkOutputFilter(const CPkOutputFilter&) = delete;
    CPkOutputFilter& operator=(const CPkOutputFilter&) = delete;

    // Resets the bytes written; true.
    virtual bool Init();
    // Writes the column names as a first row when the header flag is set (text filters);
    // the base writes nothing and returns true.
    virtual bool WriteHeader(CPkString* out = nullptr);
    virtual void ColumnName(int i, const CPkString& name);
    virtual void GetColumnName(int i, CPkString& name);
    // Writes the current row to the attached file, or (text filters) into *out.
    virtual bool WriteRow(CPkString* out = nullptr) = 0;
    // Stores the value of column i, after the umlaut and capital conversions when set.
    virtual void Value(int i, const CPkString& value);
    virtual void InitRow();
    // n >= 0: sets the number of columns, clears all names and values.
    virtual void NumCols(int n);
    virtual int NumCols() const;
    virtual ~CPkOutputFilter();
    // Attaches a file (deleting a previously owned one) and gives it the filter's
    // character set; with own the filter deletes the file when it releases it.
    virtual void UseFile(CPkFile* file, bool own);
    // Detaches the file; an owned file is closed and deleted.
    virtual void ReleaseFile();
    virtual int FileCharSet() const;
    virtual void FileCharSet(int charSet);
    virtual void WriteConfig(CPkConfigFile& config, const CPkString& section);
    virtual void ReadConfig(CPkConfigFile& config, const CPkString& section);
    virtual void wroteBytes(long n);

    void Delete() { delete this; }
    void SetUseCapitals(bool on) { m_bUseCapitals = on; }
    bool GetUseCapitals() const { return m_bUseCapitals; }
    void SetNoUmlaute(bool on) { m_bNoUmlaute = on; }
    bool GetNoUmlaute() const { return m_bNoUmlaute; }
    void WriteHeaderFlag(bool on) { m_bWriteHeader = on; }
    bool WriteHeaderFlag() const { return m_bWriteHeader; }
    void setCrLf(bool on) { m_bCrLf = on; }
    // A nonzero line-end mode leaves out the carriage return of delimited lines unless
    // the CR/LF flag is set.
    void SetLineEndMode(int mode) { m_nLineEndMode = mode; }
    int GetLineEndMode() const { return m_nLineEndMode; }
    __int64 getBytesWritten() const { return m_nBytesWritten; }
    // 1 dBase II, 2 dBase III, 3 fixed-width text, 4 delimited text (CPkFile::fileType).
    int OutputFilterType() const { return m_nOutputFilterType; }

protected:
    explicit CPkOutputFilter(int type);
    bool IsColumn(int i) const { return i >= 0 && i < m_nCols; }
    // True when the attached file stream adds the carriage return itself.
    bool FileIsTextMode() const;
    // Closes and deletes an owned file, forgets the attached one.
    void DetachFile();
    // The text filters' header: with the header flag set, the column names written as a
    // row through WriteRow(out); true otherwise.
    bool WriteNamesAsRow(CPkString* out);
    // For a filter that reads its values through RowValue: its InitRow only starts a new
    // row number instead of emptying every value, so the values keep their buffers from
    // row to row (a million rows of 17 values must not cost 17 million allocations).
    void StartRow() { ++m_nRow; }
    // The value of column i when it was set since StartRow, else "".
    const CPkString& RowValue(int i) const {
        return m_aRowOfValue[static_cast<std::size_t>(i)] == m_nRow ? m_aValues[i] : CPkString::Null();
    }

    int m_nOutputFilterType;
    int m_nFileCharSet = CPkFile::ansi;
    bool m_bWriteHeader = false;
    CPkFile* m_pFile = nullptr;
    int m_nCols = 0;
    CPkArray<CPkString, CPkString&> m_aValues;
    std::vector<unsigned> m_aRowOfValue; // the row in which each value was set
    unsigned m_nRow = 1;
    CPkArray<CPkString, CPkString&> m_aColNames;
    bool m_bOwnFile = false;
    bool m_bUseCapitals = false;
    bool m_bNoUmlaute = false;
    __int64 m_nBytesWritten = 0;
    bool m_bCrLf = false;
    int m_nLineEndMode = 0;
};
