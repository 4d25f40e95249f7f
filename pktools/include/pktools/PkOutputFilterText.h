#pragma once
// The text writers: delimited lines (CPkOutputFilterTextVar) and fixed-width lines
// (CPkOutputFilterTextFix). Both write rows in the file's character set.
#include <pktools/PkOutputFilter.h>

#include <vector>

// Delimited text, one record a line. A value is enclosed when it holds the delimiter or
// a line break (or always, with force encloser); escape and encloser characters inside a
// value are preceded by the escape character.
class CPkOutputFilterTextVar : public CPkOutputFilter {
public:
    // 0 means none for each character.
    CPkOutputFilterTextVar(char delimiter = ';', char encloser = '"', char escape = '\\');
    ~CPkOutputFilterTextVar() override;

    bool WriteHeader(CPkString* out = nullptr) override;
    void InitRow() override;
    // With out, stores the line (in the file's character set) in *out and writes nothing;
    // else writes it to the file: false when not every byte was written or no file is attached.
    bool WriteRow(CPkString* out = nullptr) override;
    // A null file is ignored (the current one stays attached).
    void UseFile(CPkFile* file, bool own) override;
    void WriteConfig(CPkConfigFile& config, const CPkString& section) override;
    // Keys missing from the section keep the current settings; "charset" defaults to ansi.
    void ReadConfig(CPkConfigFile& config, const CPkString& section) override;

    void Delimiter(char c) { m_cDelimiter = c; }
    char Delimiter() const { return m_cDelimiter; }
    void Encloser(char c) { m_cEncloser = c; }
    char Encloser() const { return m_cEncloser; }
    void Escape(char c) { m_cEscape = c; }
    char Escape() const { return m_cEscape; }
    void ForceEncloser(bool on) { m_bForceEncloser = on; }
    bool ForceEncloser() const { return m_bForceEncloser; }

private:
    int BuildLine();
    int AppendValue(int at, const CPkString& value);
    // Marks the bytes that make a value enclosed or that are escaped, for the current
    // delimiter, encloser and escape characters.
    void UpdateSpecialBytes();
    int AppendLineEnd(int at);
    void ReserveLine(int n);

    char m_cEscape;
    char m_cEncloser;
    char m_cDelimiter;
    bool m_bForceEncloser = false;
    char* m_pLine = nullptr;
    int m_nLineSize = 0;
    unsigned char m_aSpecial[256] = {};
    char m_cSpecialFor[3] = {1, 1, 1}; // the characters m_aSpecial was made for
};

// Fixed-width text: every value cut or filled with blanks to its column length.
class CPkOutputFilterTextFix : public CPkOutputFilter {
public:
    CPkOutputFilterTextFix();
    ~CPkOutputFilterTextFix() override;

    bool WriteHeader(CPkString* out = nullptr) override;
    // Writes the line to the file and, with out, also stores it there. False without a
    // file (even with out), when nothing was written, or when all lengths are 0.
    bool WriteRow(CPkString* out = nullptr) override;
    void InitRow() override;
    using CPkOutputFilter::NumCols;
    // Also resizes the column lengths; new columns get length 0.
    void NumCols(int n) override;
    void WriteConfig(CPkConfigFile& config, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& config, const CPkString& section) override;

    // Negative lengths count as 0.
    void SetLength(int i, int len);
    // -1 outside the columns.
    int GetLength(int i) const;
    void CrLf(bool on) { m_bNewline = on; }
    void SetCrLf(bool on) { m_bNewline = on; }
    bool GetCrLf() const { return m_bNewline; }

private:
    int LineLength() const;
    void ReserveLine(int n);

    char* m_pLine = nullptr;
    int m_nLineSize = 0;
    CPkArray<int, int> m_aLengths;
    bool m_bNewline = false;
};
