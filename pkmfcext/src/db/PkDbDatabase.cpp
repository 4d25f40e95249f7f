/*
 * Manages one SQLite connection. Paths arrive in CP1252 and are opened as UTF-8, and program SQL
 * is translated before it runs. Transactions nest as savepoints counted in m_nTransactions. Create
 * also writes the tables PkDbInfo and PkDbQueries, whose Locale and FormatVersion rows ReadInfo
 * reads back. Close releases the attached cursors, rolls back an open transaction and closes the
 * handle. Create and Open call Close first, so one object holds at most one connection. Errors are
 * thrown as CPkDbException pointers.
 */
#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbEngine.h>
#include <pkmfcext/PkDbException.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>

#include "PkDbJetSql.h"
#include "PkDbStatement.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer of another process holds the file for at most this long before we give up.
constexpr int kBusyTimeoutMs = 5000;

bool FileExists(const std::string& utf8Path) {
    struct stat info;
    return stat(utf8Path.c_str(), &info) == 0;
}

// Opens the connection or throws the engine's text; nothing stays open on failure.
sqlite3* OpenConnection(const std::string& utf8Path, int flags) {
    sqlite3* db = nullptr;
    // A connection serves one thread at a time (CPkDbDatabase is not shared between
    // threads), so the engine need not lock it on every call.
    int rc = sqlite3_open_v2(utf8Path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Extended result codes make the codes stored in thrown exceptions more specific than the
        // primary ones.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        // Table definitions must name real columns; data statements keep accepting the
        // double-quoted texts that the program's SQL may hold.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Reading the schema makes a file that is no database fail here, not later.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even on failure, so its message is
        // preferred. Without a handle the generic text for the code is used. Closing a null handle
        // does nothing.
        std::string text = Utf8ToCp1252(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        CPkDbException::Throw(text.c_str(), rc);
    }
    return db;
}

} // namespace

CPkDbDatabase::~CPkDbDatabase() {
    Close();
}

sqlite3* CPkDbDatabase::Handle() {
    // Throwing here lets every caller use the handle without checking whether the database is
    // open.
    if (!m_pDb)
        CPkDbException::Throw("Die Datenbank ist nicht geöffnet."_cp);
    return m_pDb;
}

void CPkDbDatabase::Create(const char* path, const char* locale) {
    CPkDbEngine::EnsureStarted();
    Close();
    std::string utf8Path = Cp1252ToUtf8(path);
    // An existing file is refused, so Create never overwrites a database.
    if (FileExists(utf8Path))
        CPkDbException::Throw(("Die Datenbank '" + std::string(path) + "' existiert bereits.").c_str());
    m_pDb = OpenConnection(utf8Path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    m_Name = path;
    // If the bookkeeping tables cannot be written, the connection is closed and the half-made file
    // deleted before the same exception pointer is rethrown.
    try {
        CreateLayerTables(locale);
    } catch (CPkException*) {
        Close();
        unlink(utf8Path.c_str());
        throw;
    }
}

void CPkDbDatabase::CreateLayerTables(const char* locale) {
    // If Commit is not reached, the guard's destructor rolls the savepoint back.
    CPkDbTransaction transaction(*this);
    Execute("CREATE TABLE PkDbInfo (Name TEXT PRIMARY KEY, Value TEXT);"
            "CREATE TABLE PkDbQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, SQL TEXT NOT NULL);");
    CPkDbStatement insert(m_pDb, "INSERT INTO PkDbInfo (Name, Value) VALUES (?1, ?2)");
    // FormatVersion records the engine version chosen at Start, which is older or newer.
    const std::pair<const char*, CPkDbValue> rows[] = {{"Locale", CPkDbValue(locale ? locale : "")},
                                                       {"FormatVersion", CPkDbValue(CPkDbEngine::Version())}};
    for (const auto& row : rows) {
        insert.Bind(1, CPkDbValue(row.first));
        insert.Bind(2, row.second);
        insert.Step();
        // The reset lets the same prepared insert take the next row's bindings.
        insert.Reset();
    }
    transaction.Commit();
}

void CPkDbDatabase::Open(const char* path, bool readOnly) {
    CPkDbEngine::EnsureStarted();
    Close();
    m_pDb = OpenConnection(Cp1252ToUtf8(path), readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    m_Name = path;
}

void CPkDbDatabase::Close() {
    // The set is swapped out first, so m_Cursors is already empty while the cursors are released
    // and the loop walks a set that nothing else changes.
    std::set<CPkDbCursor*> cursors;
    cursors.swap(m_Cursors);
    for (CPkDbCursor* cursor : cursors)
        cursor->Release();
    if (m_pDb) {
        // A plain ROLLBACK ends the whole transaction, including every nested savepoint opened by
        // BeginTrans.
        if (m_nTransactions > 0)
            sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_pDb);
    }
    m_pDb = nullptr;
    m_nTransactions = 0;
    m_Name.clear();
}

std::string CPkDbDatabase::ReadInfo(const char* key) {
    if (!TableExists("PkDbInfo"))
        return {};
    CPkDbStatement select(Handle(), "SELECT Value FROM PkDbInfo WHERE Name = ?1");
    select.Bind(1, CPkDbValue(key));
    return select.Step() ? select.Column(0).AsText() : std::string();
}

std::string CPkDbDatabase::Locale() {
    return ReadInfo("Locale");
}

int CPkDbDatabase::FormatVersion() {
    std::string text = ReadInfo("FormatVersion");
    // A missing row gives -1. std::stoi throws for text that does not start with a number.
    return text.empty() ? -1 : std::stoi(text);
}

long CPkDbDatabase::Execute(const char* sql) {
    SPkDbJetText text = PkDbSplitParameters(Cp1252ToUtf8(sql));
    return CPkDbStatement::ExecuteAll(Handle(), PkDbTranslateJet(text));
}

void CPkDbDatabase::CheckSql(const char* sql) {
    // Preparing the translated text is the whole check; the statement is dropped at once.
    CPkDbStatement check(Handle(), PkDbTranslateJet(PkDbSplitParameters(Cp1252ToUtf8(sql))));
}

void CPkDbDatabase::BeginTrans() {
    // The outermost SAVEPOINT starts a transaction, and further ones with the same name nest
    // inside it. Each RELEASE pk_trans ends the innermost one.
    CPkDbStatement::ExecuteAll(Handle(), "SAVEPOINT pk_trans");
    ++m_nTransactions;
}

void CPkDbDatabase::CommitTrans() {
    if (m_nTransactions == 0)
        CPkDbException::Throw("Es ist keine Transaktion offen.");
    CPkDbStatement::ExecuteAll(Handle(), "RELEASE pk_trans");
    --m_nTransactions;
}

void CPkDbDatabase::Rollback() {
    if (m_nTransactions == 0)
        CPkDbException::Throw("Es ist keine Transaktion offen.");
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
    // bring the depth down by one.
    CPkDbStatement::ExecuteAll(Handle(), "ROLLBACK TO pk_trans; RELEASE pk_trans");
    --m_nTransactions;
}

CPkDbTransaction::~CPkDbTransaction() {
    // Nothing is undone after Commit, after the database has closed, or when no savepoint is open.
    if (m_bDone || !m_Db.IsOpen() || m_Db.TransactionDepth() == 0)
        return;
    try {
        m_Db.Rollback();
    } catch (CPkException* e) {
        // Exceptions here are heap pointers and are freed with Delete, since a destructor must not
        // let them escape.
        e->Delete(); // the engine undoes an unfinished transaction on close anyway
    }
}

void CPkDbTransaction::Commit() {
    m_Db.CommitTrans();
    m_bDone = true;
}
