#pragma once
// CPkOutputFilterODBC: writes the rows into a table of an ODBC data source. Init drops
// the table (a missing one is no error), creates it with its columns (1 integer, 2 text
// of the column's length) and an index named table name + (n + 1) on every indexed
// column n, and prepares the insert. Replacing the table and the inserts through that
// prepared statement are one transaction, which ReleaseFile or ReleaseDB commits; a
// filter destroyed before either leaves the old table as it was. Names are quoted as identifiers, values are
// bound. Driver errors throw CPkException* with the driver's text (the catcher deletes it).
#include <pktools/PkOutputFilterDB.h>

#include <memory>

class CPkODBCDatabase;
class CPkOdbcStatement;

class CPkOutputFilterODBC : public CPkOutputFilterDB {
public:
    CPkOutputFilterODBC();
    ~CPkOutputFilterODBC() override;

    // Makes the table; false without an open ODBC source or table name. Throws
    // "Unbekannter Spaltentyp!" for a column type other than 1 or 2, and driver errors.
    bool Init() override;
    // Inserts the current row (an integer column takes the text's number, an empty text
    // gives null); false before Init. Throws driver errors.
    bool WriteRow(CPkString* out = nullptr) override;
    // Commits the rows written so far.
    void ReleaseFile() override;
    void WriteConfig(CPkConfigFile& config, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& config, const CPkString& section) override;
    // Uses the source (not owned), which must be a CPkODBCDatabase, and opens it.
    void UseDB(CPkDatabase* db) override;
    // Opens the data source of that name; the filter owns it.
    void UseDB(const char* dsn) override;
    // Commits, closes the source and forgets it.
    void ReleaseDB() override;

protected:
    // Creates the index of column n.
    void CreateIndex(int n);

private:
    CPkODBCDatabase* Source();
    void Finish();

    std::unique_ptr<CPkODBCDatabase> m_pOwnDatabase;
    std::unique_ptr<CPkOdbcStatement> m_pInsert;
};
