#pragma once
// CPkOutputFilterDao: writes the rows into a table of an SQLite database file. Init
// replaces the table (a missing one is no error) by a new one with the columns (1 long
// integer, 2 text of the column's length) and an index named table name + (n + 1) on
// every indexed column n. Replacing the table and writing the rows is one transaction,
// which ReleaseFile or ReleaseDB commits: until then the old table stays for every other
// reader, and a filter destroyed before leaves the old table as it was.
// Engine errors throw CPkException* with the engine's text (the catcher deletes it).
#include <pktools/PkOutputFilterDB.h>

#include <memory>

class CPkDaoDatabase;
class CPkDbTableRecordset;

class CPkOutputFilterDao : public CPkOutputFilterDB {
public:
    CPkOutputFilterDao();
    ~CPkOutputFilterDao() override;

    // Makes the table; false without an open SQLite database or table name. Throws
    // "Unbekannter Spaltentyp!" for a column type other than 1 or 2, and engine errors.
    bool Init() override;
    // Adds the current row (an integer column takes the text's number, an empty text
    // gives null); false before Init. Throws engine errors.
    bool WriteRow(CPkString* out = nullptr) override;
    // Commits the table and its rows.
    void ReleaseFile() override;
    void WriteConfig(CPkConfigFile& config, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& config, const CPkString& section) override;
    // Uses the database (not owned), which must be a CPkDaoDatabase, and opens it.
    void UseDB(CPkDatabase* db) override;
    // Opens the database file of that path, making it when it is missing; owned.
    void UseDB(const char* path) override;
    // Commits, closes the database and forgets it.
    void ReleaseDB() override;

    // The password part of the connect text; SQLite files have none, so it is only kept.
    void Password(const char* password) { m_Password = password ? password : ""; }
    const CPkString& Password() const { return m_Password; }

private:
    CPkDaoDatabase* Target();
    void Finish();
    void Abandon();

    std::unique_ptr<CPkDaoDatabase> m_pOwnDatabase;
    std::unique_ptr<CPkDbTableRecordset> m_pTable;
    bool m_bInTransaction = false;
    CPkString m_Password;
};
