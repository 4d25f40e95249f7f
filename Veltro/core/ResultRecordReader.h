#pragma once
// CResultRecordReader: the record lines of an unpacked result file, one record at a
// time, read from the stream in large blocks. The lines follow the rules of the order
// and result files (";" separates, double quotes enclose, a backslash takes the next
// character as it is, a record may span lines inside quotes, the line end is not part of
// the last field), so it reads what ReadRecord reads, only without a call per character.
#include <istream>
#include <string>
#include <vector>

// One record's fields, unescaped, in code page 1252. Its strings are reused by the next
// record read into it, so a warm record allocates nothing.
class CResultRecord {
public:
    int FieldCount() const { return m_nFields; }
    // Field i; "" past the last one.
    const std::string& Field(int i) const;

private:
    friend class CResultRecordReader;
    std::string& StartField();

    std::vector<std::string> m_Fields;
    int m_nFields = 0;
};

class CResultRecordReader {
public:
    // Reads from the stream's current position; the stream must outlive the reader.
    explicit CResultRecordReader(std::istream& in);

    // Reads the next record into record; false at the end of the input with nothing
    // read (a read error counts as the end).
    bool Next(CResultRecord& record);

private:
    bool Fill();
    void AppendPlainRun(std::string& field);

    std::istream& m_In;
    std::vector<char> m_Block;
    const char* m_pPos = nullptr;
    const char* m_pEnd = nullptr;
};
