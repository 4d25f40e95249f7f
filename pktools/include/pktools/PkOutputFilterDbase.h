#pragma once
// The dBase writers. The header is built from the fields, written when a file is attached
// and completed (record count) by ReleaseFile; records are written in the DOS code page.
// Only the field types C, D, L and N are accepted, with lengths of 0 to 255; a wrong type,
// length or too many fields (32 for dBase II, 155 for dBase III) throw CPkException* when
// they are set, and nothing is changed then.
#include <pktools/PkDbaseField.h>
#include <pktools/PkOutputFilter.h>

class CPkOutputFilterDbase : public CPkOutputFilter {
public:
    ~CPkOutputFilterDbase() override;

    // Builds the header image from the fields; true.
    bool Init() override;
    // Writes the header image once; false without a file or header.
    bool WriteHeader(CPkString* out = nullptr) override;
    void ColumnName(int i, const CPkString& name) override;
    void GetColumnName(int i, CPkString& name) override;
    // Writes the header first when that has not happened. False without a file, when
    // MaxRecords() records have been written, or when nothing was written.
    bool WriteRow(CPkString* out = nullptr) override;
    void InitRow() override;
    using CPkOutputFilter::NumCols;
    // New fields are type 'C' of length 0; more fields than the header holds throw.
    void NumCols(int n) override;
    // Attaches the file in the DOS code page and writes the header when it is known.
    void UseFile(CPkFile* file, bool own) override;
    // Completes the header with the record count, then detaches the file.
    void ReleaseFile() override;
    void WriteConfig(CPkConfigFile& config, const CPkString& section) override;
    // Reads nothing when "columns" is below 1; a bad field throws and changes nothing.
    void ReadConfig(CPkConfigFile& config, const CPkString& section) override;
    // Takes copies of the fields (the caller keeps the array); a bad field throws.
    virtual void SetArray(CPkArray<CDbaseField, CDbaseField&>* fields);
    virtual int MaxRecords() = 0;

    void SetLengthAndType(int i, int len, char type);
    // Leaves the arguments unchanged outside the fields.
    void GetLengthAndType(int i, int& len, char& type);
    void GetFieldDesc(int i, CDbaseField& field);
    int GetRecordLength() const { return m_nRecordLength; }
    int GetHeaderSize() const { return m_nHeaderSize; }
    int GetMaxFields() const { return m_nMaxFields; }

protected:
    CPkOutputFilterDbase(int type, int headerSize, int maxFields);
    // Fills the header image of the version from the fields.
    virtual void BuildHeader() = 0;
    // Puts the records written into the header image.
    virtual void StoreRecordCount() = 0;
    // Puts the creation date into the header image at day, month and year offsets.
    void StoreDate(int dayAt, int monthAt, int yearAt);
    void StoreLittleEndian(int at, unsigned long value, int bytes);
    // Copies name, type, length and decimals of a field into the descriptor at `at`.
    void StoreDescriptor(int at, const CDbaseField& field, int lengthAt, int decimalsAt);
    void Rebuild();
    CDbaseField* Field(int i);

    bool m_bHeaderWritten = false;
    int m_nRecordsWritten = 0;
    char* m_pRecord = nullptr;
    CPkArray<CDbaseField, CDbaseField&>* m_pFields = nullptr;
    int m_nRecordLength = 1;
    unsigned char m_Header[5000];
    int m_nHeaderSize;
    bool m_bReleased = true;
    const int m_nMaxFields;

private:
    void CheckFieldCount(int n) const;
    int BuildRecord();
};

// dBase II: a 521-byte header, at most 32 fields and 65535 records.
class CPkOutputFilterDbase2 : public CPkOutputFilterDbase {
public:
    CPkOutputFilterDbase2();
    int MaxRecords() override { return 65535; }

protected:
    void BuildHeader() override;
    void StoreRecordCount() override;
};

// dBase III: a header of 33 + 32 bytes per field, at most 155 fields.
class CPkOutputFilterDbase3 : public CPkOutputFilterDbase {
public:
    CPkOutputFilterDbase3();
    int MaxRecords() override { return 1000000000; }

protected:
    void BuildHeader() override;
    void StoreRecordCount() override;
};
