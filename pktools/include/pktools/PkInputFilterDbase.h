#pragma once
// Readers of dBase tables: CPkInputFilterDbase34 (dBase III, with or without memo file)
// and CPkInputFilterDbase2 (dBase II). The layout comes from the file header; records
// marked as deleted are skipped; values are the stored texts trimmed on both sides (memo
// fields read "Memo Feld"). The column names are the field names, converted from the DOS
// code page. The readers store no settings.
//
// Init throws CPkException* 12/16 for a header or descriptor list cut short and 15/17 for
// a wrong version byte; the file is then closed and the reader has no layout.
#include <pktools/PkDbaseField.h>
#include <pktools/PkInputFilter.h>

class CPkInputFilterDbase34 : public CPkInputFilter {
public:
    CPkInputFilterDbase34();
    CPkInputFilterDbase34(const CPkInputFilterDbase34&) = delete;
    CPkInputFilterDbase34& operator=(const CPkInputFilterDbase34&) = delete;
    ~CPkInputFilterDbase34() override;

    bool FirstRow() override;
    // Skips deleted records; false (and blank values) at the end of the file.
    bool NextRow() override;
    void Value(int col, CPkString& value) override;
    void Init(const CPkString& fileName) override;
    void StartDescription(CPkString& line) override;

    // The descriptor of field col, or null outside 0 .. NumCols() - 1; owned by the reader.
    const DBASEFIELD* Field(int col) const;
    int HeaderLen() const { return m_nHeaderLen; }
    int RecordLen() const { return m_nRecordLen; }

protected:
    // Reads header and descriptors of a dBase III (32-byte descriptors, error code 12) or
    // dBase II file (16-byte descriptors, error code 16).
    void InitLayout(const CPkString& fileName, int descriptorSize, int errorCode);
    void ReadDescriptors(int descriptorSize, int errorCode);
    void AllocateRecord();
    void FreeLayout();
    // Counts the columns, limits the record count to the records the file holds, rewinds.
    void FinishLayout();

    char* m_pRecord = nullptr;
    CPkArray<DBASEFIELD*, DBASEFIELD*&> m_aFields;
    int m_nHeaderLen = 0;
    int m_nRecordLen = 0;

private:
    void ReadDbase3Header();
    void ReadDbase2Header();
    void AddDescriptor(const unsigned char* descriptor, int descriptorSize, int& offset);
    void LimitRecordCount();
};

class CPkInputFilterDbase2 : public CPkInputFilterDbase34 {
public:
    CPkInputFilterDbase2();
    void Init(const CPkString& fileName) override;
};
