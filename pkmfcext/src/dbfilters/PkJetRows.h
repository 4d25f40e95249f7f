#pragma once
// The rows of a table of a Jet or ACE file, read through libmdb. The engine reads
// forward only: going back starts again at the first row.
#include "PkJetFile.h"
#include "PkRowSource.h"

#include <vector>

class CPkJetRows : public CPkRowSource {
public:
    // Throws CPkException* when the file has no table of that name.
    CPkJetRows(CPkJetFile& file, const std::string& table1252);
    ~CPkJetRows() override;

    int FieldCount() const override { return static_cast<int>(m_Names.size()); }
    std::string FieldName(int i) const override;
    long RecordCount() override;
    bool MoveTo(long n) override;
    long Position() const override { return m_nPos; }
    CPkDaoVariant Value(int i) override;

private:
    CPkDaoVariant Typed(int i) const;

    void* m_pTable = nullptr; // MdbTableDef*
    std::vector<std::string> m_Names;
    std::vector<int> m_Types;
    std::vector<std::vector<char>> m_Buffers;
    std::vector<int> m_Lengths;
    long m_nPos = -1;
};
