#pragma once
// CPkDbRecordset: a dynaset over a SELECT statement or a stored query, kept as a keyset:
// the statement runs once (at Open and Requery) and the record set keeps the row ids of
// the rows it found, in order. The record count is exact at once; moving to a row
// fetches that one row by its key, so values changed since are seen, while rows added
// since are not (until Requery). A statement whose rows have no ids (grouping, DISTINCT,
// aggregates, unions) is run into a temporary table once and read from there.
//
// The record set belongs to one CPkDbDatabase, which must outlive it or close it.
// Errors throw CPkDbException* (the catcher deletes it).
#include <pkmfcext/PkDbDatabase.h>

#include <cstdint>
#include <memory>

class CPkDbStatement;

class CPkDbRecordset : public CPkDbCursor {
public:
    CPkDbRecordset();
    ~CPkDbRecordset() override;
    CPkDbRecordset(const CPkDbRecordset&) = delete;
    CPkDbRecordset& operator=(const CPkDbRecordset&) = delete;

    // Runs the statement with all declared parameters null and positions on the first
    // row (BOF and EOF when there is none).
    void Open(CPkDbDatabase& db, const char* sql);
    // Runs a stored query with the parameter values it carries.
    void Open(CPkDbDatabase& db, const CPkDbQueryDef& query);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }

    // Sets a declared parameter (by name without brackets, without regard to case) for
    // the next Requery; throws for an undeclared name.
    void SetParameter(const char* name, const CPkDbValue& value);
    // Runs the statement again and positions on the first row.
    void Requery();
    // Takes over the stored query's parameter values, then runs it again.
    void Requery(const CPkDbQueryDef& query);

    long RecordCount() const { return m_nCount; }
    bool IsBOF() const { return m_nCount == 0 || m_nPos < 0; }
    bool IsEOF() const { return m_nCount == 0 || m_nPos >= m_nCount; }
    // Moving never throws on an empty set: it only leaves BOF and EOF set.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // 0-based position of the current row, -1 without one.
    long AbsolutePosition() const { return IsBOF() || IsEOF() ? -1 : m_nPos; }
    // Moves to row n; false (position unchanged) for n outside 0 .. count-1.
    bool SetAbsolutePosition(long n);

    int FieldCount() const { return static_cast<int>(m_FieldNames.size()); }
    // "" outside 0 .. count-1.
    std::string FieldName(int i) const;
    // The position of a field (without regard to case; the first of equal names), -1
    // when there is none.
    int FieldIndex(const char* name) const;
    // The value in the current row. Throws without a current row, for a row deleted
    // since the keyset was made, and for an unknown field.
    CPkDbValue GetField(int i);
    CPkDbValue GetField(const char* name);

private:
    void Release() override;
    void CheckOpen() const;
    void Run();
    void BuildStatements(const std::string& utf8);
    void MaterializeInto(const std::string& utf8);
    void BindParameters(CPkDbStatement& statement);
    void MoveTo(long n);
    void FetchCurrent();
    void DropTempTable();

    CPkDbDatabase* m_pDb = nullptr;
    CPkDbQueryDef m_Query;                    // the text as given and the parameter values
    std::string m_Materialize;                // the statement, when its rows have no ids
    std::unique_ptr<CPkDbStatement> m_Keyset; // yields the key columns of every row
    std::unique_ptr<CPkDbStatement> m_Fetch;  // one row by its keys
    std::string m_TempTable;                  // set when the statement has no row ids
    int m_nKeyColumns = 0;
    int m_nKeyOffset = 0; // position of the first key column in a keyset row
    std::vector<std::int64_t> m_Keys;
    std::vector<std::string> m_FieldNames;
    std::vector<CPkDbValue> m_Row;
    long m_nCount = 0;
    long m_nPos = -1;
    long m_nFetched = -1;
};
