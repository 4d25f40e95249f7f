#pragma once
// CPkDatabase, the handle of a database that a table writer writes into, and
// CPkOutputFilterDB, the base of the table writers (their engines live in the UI
// extension library). The filter never owns the database it is given.
#include <pktools/PkOutputFilter.h>

class CPkDatabase {
public:
    virtual ~CPkDatabase() = default;
    // Opens (or with create makes) the database; false when that fails.
    virtual bool Open(bool create) = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    // Runs one statement; engine errors throw CPkException*.
    virtual bool ExecuteSql(const char* sql) = 0;
    // The engine's connect string; "" here.
    virtual CPkString GetConnectString();

    const CPkString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }

protected:
    CPkDatabase() = default;

private:
    CPkString m_Name;
};

class CPkOutputFilterDB : public CPkOutputFilter {
public:
    // The column types; the table writers define what they become in their engine.
    enum dbtype { dbNone = 0, dbInteger = 1, dbText = 2 };

    // Column names keep letters, digits and the German letters; everything else becomes "_".
    void ColumnName(int i, const CPkString& name) override;
    using CPkOutputFilter::NumCols;
    // A changed count resets every column's index flag, type and length.
    void NumCols(int n) override;
    // The table writers read the row's values through RowValue.
    void InitRow() override;
    // Tables are not files: both do nothing.
    void UseFile(CPkFile* file, bool own) override;
    void ReleaseFile() override;

    virtual void SetType(int i, dbtype type);
    virtual void SetLength(int i, int len);
    virtual void SetIndexed(int i, bool on);
    // false outside the columns
    virtual bool GetIndexed(int i);
    // dbNone outside the columns
    virtual dbtype GetType(int i);
    // -1 outside the columns
    virtual int GetLength(int i);
    virtual void SetShowError(bool on);
    // Stores the database (not owned) and opens it.
    virtual void UseDB(CPkDatabase* db);
    // Opening a database by name is left to the table writers.
    virtual void UseDB(const char* name);
    // Closes the database and forgets it.
    virtual void ReleaseDB();
    virtual int NumCols();

    void SetTableName(const char* name) { m_TableName = name; }
    const CPkString& GetTableName() const { return m_TableName; }

protected:
    explicit CPkOutputFilterDB(int type = 0);

    CPkString m_TableName;
    CPkArray<bool, bool> m_aIndexed;
    CPkArray<dbtype, dbtype> m_aTypes;
    CPkArray<int, int> m_aLengths;
    bool m_bShowError = true;
    CPkDatabase* m_pDatabase = nullptr;
};
