#pragma once
// The rows of one sheet of an Excel workbook (.xls), read through libfreexl. The first
// row holds the column names; the records are the rows below it.
#include "PkRowSource.h"

#include <vector>

class CPkXlsRows : public CPkRowSource {
public:
    // The sheet is named as in the workbook, optionally followed by "$". Throws
    // CPkException* with the workbook text when the file cannot be read, and for a
    // missing sheet.
    CPkXlsRows(const std::string& path1252, const std::string& sheet1252);
    ~CPkXlsRows() override;
    CPkXlsRows(const CPkXlsRows&) = delete;
    CPkXlsRows& operator=(const CPkXlsRows&) = delete;

    // The names of the sheets of a workbook; throws like the constructor.
    static std::vector<std::string> SheetNames(const std::string& path1252);

    int FieldCount() const override { return static_cast<int>(m_Names.size()); }
    std::string FieldName(int i) const override;
    long RecordCount() override { return m_nRecords; }
    bool MoveTo(long n) override;
    long Position() const override { return m_nPos; }
    CPkDaoVariant Value(int i) override;

private:
    CPkDaoVariant Cell(unsigned row, int column) const;

    const void* m_pXls = nullptr;
    std::vector<std::string> m_Names;
    long m_nRecords = 0;
    long m_nPos = -1;
};
