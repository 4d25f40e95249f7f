/*
 * CPkOutputFilterDao writes the filter's rows into a new table of the CPkDbDatabase inside a
 * CPkDaoDatabase. Init drops and recreates the table inside a transaction and opens a recordset on
 * it. WriteRow appends one record per call, Finish commits, and Abandon rolls back. The database
 * is either supplied by the caller or opened and owned here through UseDB(path), and ReleaseDB
 * commits before letting it go.
 */
#include <pkmfcext/PkDaoDatabase.h>
#include <pkmfcext/PkDaoOutputFilter.h>
#include <pkmfcext/PkDbTableRecordset.h>

#include "PkOutputTable.h"

#include <cstdlib>

CPkOutputFilterDao::CPkOutputFilterDao() = default;

CPkOutputFilterDao::~CPkOutputFilterDao() {
    Abandon();
}

CPkDaoDatabase* CPkOutputFilterDao::Target() {
    // Null when no database is set or when the database is of another class.
    return dynamic_cast<CPkDaoDatabase*>(m_pDatabase);
}

namespace {

CPkDbTableDef TableDef(const std::string& table, const std::vector<SPkOutputColumn>& columns) {
    CPkDbTableDef def(table.c_str());
    for (size_t n = 0; n < columns.size(); ++n) {
        const SPkOutputColumn& column = columns[n];
        // Integer columns become long fields; every other column becomes a text field of the
        // computed length.
        if (column.type == CPkOutputFilterDB::dbInteger)
            def.Add(CPkDbFieldDef::Long(column.name.c_str()));
        else
            def.Add(CPkDbFieldDef::Text(column.name.c_str(), PkTextColumnLength(column)));
        // Each indexed column gets its own index, named from the table and the column position.
        if (column.indexed)
            def.Add(CPkDbIndexDef::On(PkOutputIndexName(table, static_cast<int>(n)).c_str(),
                                      column.name.c_str(), false, false, false));
    }
    return def;
}

} // namespace

bool CPkOutputFilterDao::Init() {
    CPkOutputFilterDB::Init();
    CPkDaoDatabase* target = Target();
    CPkDbDatabase* db = target ? target->Sqlite() : nullptr;
    // A Jet target has no CPkDbDatabase side, so Init returns false and nothing is written.
    if (!db || GetTableName().IsEmpty())
        return false;
    // Any unfinished earlier run is rolled back before the table is replaced.
    Abandon();
    std::string table = static_cast<const char*>(GetTableName());
    CPkDbTableDef def = TableDef(table, PkOutputColumns(*this));
    db->BeginTrans();
    m_bInTransaction = true;
    db->DropTable(table.c_str());
    db->CreateTable(def);
    m_pTable = std::make_unique<CPkDbTableRecordset>();
    m_pTable->Open(*db, table.c_str());
    return true;
}

bool CPkOutputFilterDao::WriteRow(CPkString*) {
    if (!m_pTable)
        return false;
    m_pTable->AddNew();
    for (int i = 0; i < NumCols(); ++i) {
        const char* value = RowValue(i);
        // Non-integer columns take the text as it is. An empty integer cell leaves the field
        // unset. Any other integer text goes through atol, so "12x" gives 12.
        if (GetType(i) != dbInteger)
            m_pTable->SetField(i, CPkDbValue(value));
        else if (*value != '\0')
            m_pTable->SetField(i, CPkDbValue(std::atol(value)));
    }
    m_pTable->Update();
    return true;
}

void CPkOutputFilterDao::Finish() {
    m_pTable.reset();
    CPkDaoDatabase* target = Target();
    // The flag is cleared before the commit, so a repeated Finish, such as ReleaseDB after
    // ReleaseFile, commits only once.
    if (m_bInTransaction && target && target->Sqlite()) {
        m_bInTransaction = false;
        target->Sqlite()->CommitTrans();
    }
}

// Leaves the database as it was before Init: the transaction is rolled back.
void CPkOutputFilterDao::Abandon() {
    m_pTable.reset();
    CPkDaoDatabase* target = Target();
    if (m_bInTransaction && target && target->Sqlite())
        target->Sqlite()->Rollback();
    m_bInTransaction = false;
}

void CPkOutputFilterDao::ReleaseFile() {
    Finish();
}

void CPkOutputFilterDao::WriteConfig(CPkConfigFile& config, const CPkString& section) {
    PkWriteOutputTableConfig(*this, config, section);
}

void CPkOutputFilterDao::ReadConfig(CPkConfigFile& config, const CPkString& section) {
    PkReadOutputTableConfig(*this, config, section);
}

void CPkOutputFilterDao::UseDB(CPkDatabase* db) {
    // Any previous database is committed and released first.
    ReleaseDB();
    CPkOutputFilterDB::UseDB(db);
}

void CPkOutputFilterDao::UseDB(const char* path) {
    ReleaseDB();
    m_pOwnDatabase = std::make_unique<CPkDaoDatabase>(path);
    // Passing true creates the file when it does not exist.
    m_pOwnDatabase->Open(true);
    CPkOutputFilterDB::UseDB(m_pOwnDatabase.get());
}

void CPkOutputFilterDao::ReleaseDB() {
    Finish();
    CPkOutputFilterDB::ReleaseDB();
    m_pOwnDatabase.reset();
}
