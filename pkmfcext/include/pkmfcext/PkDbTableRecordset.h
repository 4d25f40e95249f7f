#pragma once
// CPkDbTableRecordset: a record set on one table for adding rows and for finding and
// changing single rows through an index (seek, edit, update). It keeps no rows in
// memory besides the current one and the values being written, so bulk loads stay flat
// (run them inside a transaction for speed).
//
// The record set belongs to one CPkDbDatabase, which must outlive it or close it.
// Errors throw CPkDbException* (the catcher deletes it).
#include <pkmfcext/PkDbDatabase.h>

#include <cstdint>
#include <map>
#include <memory>

class CPkDbStatement;

class CPkDbTableRecordset : public CPkDbCursor {
public:
    CPkDbTableRecordset();
    ~CPkDbTableRecordset() override;
    CPkDbTableRecordset(const CPkDbTableRecordset&) = delete;
    CPkDbTableRecordset& operator=(const CPkDbTableRecordset&) = delete;

    // Throws for a missing table.
    void Open(CPkDbDatabase& db, const char* table);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    // The number of rows in the table now.
    long RecordCount();

    int FieldCount() const { return static_cast<int>(m_FieldNames.size()); }
    std::string FieldName(int i) const;
    int FieldIndex(const char* name) const;

    // Chooses the index that Seek searches; throws for an index the table does not have.
    void SetIndex(const char* index);
    // Finds the first row (in index order) whose key compares to the values as op says:
    // "=", ">=", ">", "<=" or "<" (for "<" and "<=" the last such row). Returns false
    // when there is none; the record set then has no current row. Throws without an index.
    bool Seek(const char* op, const std::vector<CPkDbValue>& key);
    bool Seek(const char* op, const CPkDbValue& key) { return Seek(op, std::vector<CPkDbValue>{key}); }
    bool HasCurrent() const { return m_bHasCurrent; }

    // Starts a new row; fields not set get their defaults.
    void AddNew();
    // Starts changing the current row; throws without one.
    void Edit();
    // Sets a value of the row being added or edited; throws outside AddNew/Edit and for
    // an unknown field.
    void SetField(int i, const CPkDbValue& value);
    void SetField(const char* name, const CPkDbValue& value);
    // Writes the row. After AddNew the current row stays what it was; after Edit the
    // current row shows the new values. Throws on an engine error (the row is then not
    // written and the edit stays pending, so CancelUpdate ends it).
    void Update();
    void CancelUpdate();
    // The value of the current row; throws without one or for an unknown field.
    CPkDbValue GetField(int i) const;
    CPkDbValue GetField(const char* name) const;

private:
    enum mode { none, adding, editing };
    void Release() override;
    void CheckOpen() const;
    int CheckedIndex(int i) const;
    // Prepared once per text, so bulk loads and repeated seeks reuse their statements.
    CPkDbStatement& Cached(const std::string& utf8);
    void ClearPending();
    void BindPending(CPkDbStatement& statement);
    CPkDbStatement& InsertStatement();
    void WriteNew();
    void WriteEdit();
    void LoadCurrent(CPkDbStatement& statement);

    CPkDbDatabase* m_pDb = nullptr;
    std::string m_TableUtf8;
    std::vector<std::string> m_FieldNames;
    std::vector<std::string> m_IndexFields; // UTF-8 names of the chosen index
    mode m_Mode = none;
    // The values being written, by field; only those marked in m_IsPending are written.
    std::vector<CPkDbValue> m_Pending;
    std::vector<bool> m_IsPending;
    std::map<std::string, std::unique_ptr<CPkDbStatement>> m_Statements;
    // The insert of the last added row and the fields it writes: a bulk load sets the
    // same fields in every row, so its statement is found without building its text.
    std::vector<bool> m_InsertFields;
    CPkDbStatement* m_pInsert = nullptr;
    std::vector<CPkDbValue> m_Current;
    std::int64_t m_nCurrentRowId = 0;
    bool m_bHasCurrent = false;
};
