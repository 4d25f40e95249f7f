/*
 * Reads a table or query of an ODBC data source as input. Init opens a fresh CPkODBCDatabase on
 * the stored DSN. When a table and table type were already set, for instance by ReadConfig, Init
 * opens that table again. InitTable turns the table into a statement and hands a CPkOdbcRows to
 * OpenRows. CloseResources releases the rows before the database, because the rows keep a
 * reference to its connection.
 */
#include <pkmfcext/PkODBCDatabase.h>
#include <pkmfcext/PkODBCInputFilter.h>

#include "PkDbFilterTexts.h"
#include "PkInputTableConfig.h"
#include "PkOdbcRows.h"

#include <pktools/PkException.h>

CPkInputFilterODBC::CPkInputFilterODBC(const char* dsn) {
    m_strDatabase = dsn ? dsn : "";
    m_nType = noFileType;
}

CPkInputFilterODBC::~CPkInputFilterODBC() {
    CloseResources();
}

void CPkInputFilterODBC::Init(const CPkString& dsn) {
    if (!dsn.IsEmpty()) {
        m_strDatabase = dsn;
        SetModified(true);
    }
    // Rows and the old database are released before the new one opens. An empty dsn keeps the
    // previous source name.
    CloseResources();
    m_aColNames.SetSize(0);
    m_nCols = 0;
    m_nRecords = 0;
    auto db = std::make_unique<CPkODBCDatabase>(m_strDatabase);
    db->Open(false);
    m_pDatabase = std::move(db);
    if (!m_strTable.IsEmpty() && m_nTableType != notSet)
        InitTable(m_strTable, GetTableType(), m_bFlag);
}

void CPkInputFilterODBC::InitTable(const char* table, CPkInputFilterDB::tabletype type, bool flag) {
    CloseRows();
    m_strTable = table ? table : "";
    m_nTableType = type;
    m_bFlag = flag;
    if (!m_pDatabase)
        CPkException::Throw(pk::dbfilters::kNotOpen);
    std::string name = static_cast<const char*>(m_strTable);
    // With type sql the table text is the statement itself. Otherwise a table Kunden becomes
    // select * from "Kunden", using the driver's quote character.
    std::string sql =
        type == CPkInputFilterDB::sql ? name : "select * from " + m_pDatabase->QuoteName(name.c_str());
    OpenRows(std::make_unique<CPkOdbcRows>(*m_pDatabase->Connection(), sql));
}

void CPkInputFilterODBC::CloseResources() {
    CloseRows();
    m_pDatabase.reset();
}

void CPkInputFilterODBC::StartDescription(CPkString& line) {
    ClearDescription();
    CPkString text;
    AddDescription(text.Format("ODBC Datenquelle: %s", static_cast<const char*>(m_strDatabase)));
    AddDescription(text.Format("Tabelle: %s", static_cast<const char*>(m_strTable)));
    AddDescription(text.Format("Spalten: %d", m_nCols));
    m_nDescription = 0;
    NextDescription(line);
}

void CPkInputFilterODBC::WriteConfig(CPkConfigFile& cfg, const CPkString& section) {
    PkWriteInputTableConfig(cfg, section, {m_strDatabase, m_strTable, m_nTableType});
}

void CPkInputFilterODBC::ReadConfig(CPkConfigFile& cfg, const CPkString& section) {
    SPkInputTableConfig values{m_strDatabase, m_strTable, m_nTableType};
    PkReadInputTableConfig(cfg, section, values);
    m_strDatabase = values.database;
    m_strTable = values.table;
    m_nTableType = values.tableType;
}
