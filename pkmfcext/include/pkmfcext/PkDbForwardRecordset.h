#pragma once
// CPkDbForwardRecordset: runs a SELECT statement or stored query once and reads its rows
// from the first to the last, one engine step each, with no keyset and no copy per row:
// the way to read a whole result in order (an output file of a million rows). Declared
// parameters stay null. Texts come in code page 1252.
//
// The record set belongs to one CPkDbDatabase, which must outlive it or close it. Errors
// throw CPkDbException* (the catcher deletes it).
#include <pkmfcext/PkDbDatabase.h>

#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

class CPkDbForwardRecordset : public CPkDbCursor {
public:
    CPkDbForwardRecordset() = default;
    ~CPkDbForwardRecordset() override;
    CPkDbForwardRecordset(const CPkDbForwardRecordset&) = delete;
    CPkDbForwardRecordset& operator=(const CPkDbForwardRecordset&) = delete;

    // Prepares the statement and positions before the first row; throws when the engine
    // refuses it.
    void Open(CPkDbDatabase& db, const CPkDbQueryDef& query);
    void Close();
    bool IsOpen() const { return m_pStmt != nullptr; }

    // Moves to the next row; false (and closed) after the last one.
    bool MoveNext();
    // Rows read so far; the current row is number RowsRead() - 1.
    long RowsRead() const { return m_nRows; }

    int FieldCount() const { return static_cast<int>(m_FieldNames.size()); }
    // Without regard to case; -1 when there is no such field.
    int FieldIndex(const char* name) const;
    // The value of field i in the current row as text: "" for null, numbers in decimal.
    // Stays valid until the next move; "" without a current row or outside the fields.
    const std::string& Text(int i);
    // The same text without a copy where none is needed (no character to convert): the
    // view stays valid until the next move or the next reading of field i.
    std::string_view TextView(int i);
    // The value as a number (0 for null or outside).
    long long Long(int i) const;

private:
    void Release() override;

    CPkDbDatabase* m_pDb = nullptr;
    sqlite3_stmt* m_pStmt = nullptr;
    std::vector<std::string> m_FieldNames;
    std::vector<std::string> m_Texts; // per field, reused from row to row
    std::string m_Utf8;               // scratch for converting a non-ASCII text
    long m_nRows = 0;
    bool m_bOnRow = false;
};
