#pragma once
// The rows of a table or view, a stored query or an SQL statement of an SQLite file,
// read through a keyset record set of the database layer (exact count, direct moves).
#include "PkRowSource.h"

#include <pkmfcext/PkDbRecordset.h>

class CPkSqliteRows : public CPkRowSource {
public:
    enum kind { table = 1, query = 2, sql = 3 };
    // Throws CPkException* for a missing table or query and a statement the engine refuses.
    CPkSqliteRows(CPkDbDatabase& db, const std::string& name1252, kind what);

    int FieldCount() const override { return m_Rows.FieldCount(); }
    std::string FieldName(int i) const override { return m_Rows.FieldName(i); }
    long RecordCount() override { return m_Rows.RecordCount(); }
    bool MoveTo(long n) override;
    long Position() const override { return m_Rows.AbsolutePosition(); }
    CPkDaoVariant Value(int i) override;

private:
    CPkDbRecordset m_Rows;
};
