#pragma once
// CPkDaoDatabase: a database file of the desktop engine; the name is the file's path.
// SQLite files are read and written through the database layer (CPkDbDatabase); real
// Jet and ACE files (.mdb, .accdb) are opened read-only. Engine errors throw
// CPkException* carrying the engine's text (the catcher deletes it).
#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkOutputFilterDB.h>

#include <memory>

class CPkJetFile;

class CPkDaoDatabase : public CPkDatabase {
public:
    explicit CPkDaoDatabase(const char* path = "");
    ~CPkDaoDatabase() override;

    // Opens the file; with create a missing file is made as a new SQLite database.
    // Returns true; throws when the file is missing (without create) or no database.
    // An open database stays as it is.
    bool Open(bool create) override;
    bool IsOpen() override;
    void Close() override;
    // Runs the statements of the text; a Jet or ACE file refuses every statement.
    bool ExecuteSql(const char* sql) override;
    // The connect text given with SetConnect (e.g. ";PWD=..."), "" by default.
    CPkString GetConnectString() override;
    void SetConnect(const char* connect) { m_Connect = connect ? connect : ""; }

    // True while a Jet or ACE file is open.
    bool IsJet() const { return m_pJet != nullptr; }
    // The SQLite database while one is open, else null; owned by this object.
    CPkDbDatabase* Sqlite();
    // The Jet or ACE file while one is open, else null; owned by this object.
    CPkJetFile* Jet() { return m_pJet.get(); }

private:
    std::unique_ptr<CPkDbDatabase> m_pSqlite;
    std::unique_ptr<CPkJetFile> m_pJet;
    CPkString m_Connect;
};
