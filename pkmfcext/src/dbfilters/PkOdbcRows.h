#pragma once
// The rows of a statement on an ODBC source. The driver's cursor moves forward only:
// going back runs the statement again. The values of the current row are read once,
// when the cursor reaches it.
#include "PkOdbcConnection.h"
#include "PkRowSource.h"

#include <vector>

class CPkOdbcRows : public CPkRowSource {
public:
    // Runs the statement; throws CPkException* with the driver's text.
    CPkOdbcRows(CPkOdbcConnection& connection, const std::string& sql1252);
    ~CPkOdbcRows() override;
    CPkOdbcRows(const CPkOdbcRows&) = delete;
    CPkOdbcRows& operator=(const CPkOdbcRows&) = delete;

    int FieldCount() const override { return static_cast<int>(m_Names.size()); }
    std::string FieldName(int i) const override;
    // Counted once by running the statement through to its end.
    long RecordCount() override;
    bool MoveTo(long n) override;
    long Position() const override { return m_nPos; }
    CPkDaoVariant Value(int i) override;

private:
    void Run();
    bool Fetch();
    CPkDaoVariant Read(int i);
    CPkDaoVariant ReadText(int i, CPkDaoVariant::vartype type);

    CPkOdbcConnection& m_Connection;
    std::string m_Sql;
    SQLHSTMT m_hStmt = SQL_NULL_HSTMT;
    std::vector<std::string> m_Names;
    std::vector<SQLSMALLINT> m_Types;
    std::vector<CPkDaoVariant> m_Row;
    long m_nPos = -1;
    long m_nCount = -1;
};
