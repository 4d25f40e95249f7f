#pragma once
// CPkDbDatabase: one database file of the desktop database engine (an SQLite file).
// Texts cross the layer in code page 1252 and are stored as UTF-8. SQL is written as
// the program writes it (square-bracket names, AS aliases, "*" and "?" as LIKE
// wildcards, a "PARAMETERS ...;" prefix); the layer translates what SQLite spells
// differently when the statement runs. Every engine error is thrown as
// CPkDbException* carrying the engine's text; the catcher deletes it.
#include <pkmfcext/PkDbQueryDef.h>
#include <pkmfcext/PkDbTableDef.h>

#include <set>
#include <string>
#include <vector>

struct sqlite3;

// A record set bound to a database; the database closes it when it is closed first.
class CPkDbCursor {
public:
    virtual ~CPkDbCursor() = default;

protected:
    friend class CPkDbDatabase;
    // Frees the engine statements; the record set counts as closed afterwards.
    virtual void Release() = 0;
};

class CPkDbDatabase {
public:
    CPkDbDatabase() = default;
    // Closes the database (and its record sets); never throws.
    ~CPkDbDatabase();
    CPkDbDatabase(const CPkDbDatabase&) = delete;
    CPkDbDatabase& operator=(const CPkDbDatabase&) = delete;

    // Creates a new database file and leaves it open. The locale text (e.g.
    // ";LANGID=0x0409;CP=1252;COUNTRY=0") and the engine version are recorded in it.
    // Throws when the file exists already or cannot be created; nothing is left behind.
    void Create(const char* path, const char* locale);
    // Opens an existing database, shared with other processes (a writer waits up to five
    // seconds for another one). Throws when the file is missing or is no database.
    void Open(const char* path, bool readOnly = false);
    // Closes the record sets opened on it and the file; an open transaction is rolled back.
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    // The path given to Create or Open.
    const std::string& GetName() const { return m_Name; }
    // The recorded locale text and engine version; "" and -1 for a database that was not
    // created by this layer.
    std::string Locale();
    int FormatVersion();

    // Runs every statement of the text; returns the rows changed by the last one.
    long Execute(const char* sql);

    // Transactions nest; only the outermost commit makes the changes durable. Rollback
    // undoes the innermost level. A commit or rollback without a begin throws.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_nTransactions; }

    // Creates the table with its fields and indexes in one step; throws on an engine
    // error (e.g. the table exists) and then leaves no part of the table behind.
    void CreateTable(const CPkDbTableDef& table);
    // Removes the table; a missing table is no error.
    void DropTable(const char* table);
    bool TableExists(const char* table);
    // The user tables in the order of their creation (the layer's own tables are left out).
    std::vector<std::string> TableNames();
    // The fields of a table in column order; throws for a missing table.
    std::vector<CPkDbFieldDef> FieldDefs(const char* table);
    bool HasField(const char* table, const char* field);
    // Appends a field to an existing table; existing rows get its default (or null).
    void AddField(const char* table, const CPkDbFieldDef& field);
    // Adds an index to an existing table. A required index also refuses nulls in rows
    // written later; rows that already hold nulls make it fail.
    void CreateIndex(const char* table, const CPkDbIndexDef& index);

    // Stored queries, kept by name (without regard to case) with their SQL text.
    // CreateQueryDef refuses an existing name; the text is checked by the engine first
    // and a text the engine rejects is refused with its message.
    void CreateQueryDef(const char* name, const char* sql);
    bool QueryDefExists(const char* name);
    // A copy of the stored query; throws when there is none of that name.
    CPkDbQueryDef QueryDef(const char* name);
    // Replaces the SQL text of an existing query (checked like CreateQueryDef).
    void SetQuerySql(const char* name, const char* sql);
    // Removes a stored query; a missing one is no error.
    void DeleteQueryDef(const char* name);
    std::vector<std::string> QueryDefNames();

private:
    friend class CPkDbRecordset;
    friend class CPkDbTableRecordset;
    friend class CPkDbForwardRecordset;
    friend class CPkDbStatement;
    friend class CPkDbCommand;
    friend class CPkDbIndexPause;

    sqlite3* Handle();
    void Attach(CPkDbCursor* cursor) { m_Cursors.insert(cursor); }
    void Detach(CPkDbCursor* cursor) { m_Cursors.erase(cursor); }
    void CreateLayerTables(const char* locale);
    void CheckSql(const char* sql);
    std::string ReadInfo(const char* key);

    sqlite3* m_pDb = nullptr;
    std::string m_Name;
    int m_nTransactions = 0;
    std::set<CPkDbCursor*> m_Cursors;
};

// Runs a scope in one transaction: Commit() makes it durable, leaving the scope without
// Commit() rolls it back (also when an exception passes).
class CPkDbTransaction {
public:
    explicit CPkDbTransaction(CPkDbDatabase& db) : m_Db(db) { m_Db.BeginTrans(); }
    ~CPkDbTransaction();
    CPkDbTransaction(const CPkDbTransaction&) = delete;
    CPkDbTransaction& operator=(const CPkDbTransaction&) = delete;
    void Commit();

private:
    CPkDbDatabase& m_Db;
    bool m_bDone = false;
};
