/*
 * CPkInputFilterDao reads rows from an Excel workbook, a Jet/ACE file or a database opened through
 * CPkDaoDatabase, and passes them to the base cursor through OpenRows. Init resets the counts and
 * names, and OpenDatabase then opens the file. When a Jet file fails to open, OpenDatabase asks
 * for a password through a hook shared by all instances. InitTable picks the row source by file
 * type and table type. The settings go through the shared input table config plus a "filetype"
 * key.
 */
#include <pkmfcext/PkDaoInputFilter.h>

#include "PkDbFilterTexts.h"
#include "PkInputTableConfig.h"
#include "PkJetFile.h"
#include "PkJetRows.h"
#include "PkSqliteRows.h"
#include "PkXlsRows.h"

#include <pktools/PkException.h>

// One hook serves every instance; SetPasswordHook returns the previous hook so a caller can put it
// back.
CPkInputFilterDao::PasswordHook CPkInputFilterDao::s_pfPassword = nullptr;

CPkInputFilterDao::CPkInputFilterDao(int fileType) {
    SetFileType(fileType);
    m_bFirstRowHasNames = true;
}

CPkInputFilterDao::~CPkInputFilterDao() {
    CloseResources();
}

void CPkInputFilterDao::SetFileType(int fileType) {
    m_nType = fileType;
    // Only the Excel type gets a connect prefix; GetConnect appends the password part separately.
    m_strConnect = fileType == excel ? "Excel 8.0;" : "";
}

void CPkInputFilterDao::Password(const char* password) {
    // A null or empty password clears the stored part; "abc" is stored as ";PWD=abc".
    m_strPassword = password && *password ? CPkString(";PWD=") + password : CPkString();
}

CPkString CPkInputFilterDao::GetConnect() const {
    return m_strConnect + static_cast<const char*>(m_strPassword);
}

CPkInputFilterDao::PasswordHook CPkInputFilterDao::SetPasswordHook(PasswordHook hook) {
    PasswordHook old = s_pfPassword;
    s_pfPassword = hook;
    return old;
}

void CPkInputFilterDao::ConvertOleVariant(const CPkDaoVariant& value, CPkString& text) {
    text = PkDaoVariantText(value);
}

void CPkInputFilterDao::Init(const CPkString& fileName) {
    // An empty name reopens the file that is already set.
    if (!fileName.IsEmpty()) {
        m_strDatabase = fileName;
        m_strFileName = fileName;
        SetModified(true);
    }
    // The rows and the database of the previous file are released before the new open, so none of
    // them outlives a failure.
    CloseResources();
    m_aColNames.SetSize(0);
    m_nCols = 0;
    m_nRecords = 0;
    OpenDatabase();
    // A table chosen earlier, for example by ReadConfig, is opened again with its stored type and
    // flag.
    if (!m_strTable.IsEmpty() && m_nTableType != notSet)
        InitTable(m_strTable, GetTableType(), m_bFlag);
}

void CPkInputFilterDao::OpenDatabase() {
    std::string path = static_cast<const char*>(m_strDatabase);
    if (m_nType == excel) {
        // Excel keeps no database handle, and each InitTable opens the workbook again by its path.
        CPkXlsRows::SheetNames(path); // a workbook that cannot be read fails here
        return;
    }
    // Loops until the open succeeds, a failure is rethrown, or the password dialog is cancelled.
    for (;;) {
        auto db = std::make_unique<CPkDaoDatabase>(path.c_str());
        db->SetConnect(GetConnect());
        try {
            db->Open(false);
            m_pDatabase = std::move(db);
            return;
        } catch (CPkException* e) {
            // Only Jet files are retried with a password; any other failure reaches the caller
            // with the same exception object.
            if (!CPkJetFile::LooksLikeJet(path) || !AskPassword())
                throw;
            // The exception is deleted only on the retry path; after a rethrow the caller owns it.
            e->Delete();
        }
    }
}

// The dialog of a protected database; false when there is none or the user cancels.
bool CPkInputFilterDao::AskPassword() {
    if (!s_pfPassword)
        return false;
    CPkString text;
    text.Format(pk::dbfilters::kPasswordText, static_cast<const char*>(m_strDatabase));
    CPkString password;
    if (!s_pfPassword(pk::dbfilters::kPasswordTitle, text, password))
        return false;
    // The new password takes effect through GetConnect on the next pass of the loop.
    Password(password);
    return true;
}

void CPkInputFilterDao::InitTable(const char* table, CPkInputFilterDB::tabletype type, bool flag) {
    CloseRows();
    m_strTable = table ? table : "";
    m_nTableType = type;
    m_bFlag = flag;
    std::string name = static_cast<const char*>(m_strTable);
    if (m_nType == excel) {
        OpenRows(std::make_unique<CPkXlsRows>(std::string(m_strDatabase), name));
    } else if (!m_pDatabase) {
        CPkException::Throw(pk::dbfilters::kNotOpen);
    } else if (m_pDatabase->IsJet()) {
        // Jet files give only tables, so any other table type throws.
        if (type != CPkInputFilterDB::table)
            CPkException::Throw("Aus Access-Dateien k\xF6nnen nur Tabellen gelesen werden",
                                ("(" + name + ")").c_str());
        OpenRows(std::make_unique<CPkJetRows>(*m_pDatabase->Jet(), name));
    } else {
        // A table type of notSet is read as a plain table, and the filter's table type is cast
        // straight to the row kind, so both enums must use the same values.
        auto kind = static_cast<CPkSqliteRows::kind>(type == notSet ? CPkInputFilterDB::table : type);
        OpenRows(std::make_unique<CPkSqliteRows>(*m_pDatabase->Sqlite(), name, kind));
    }
}

void CPkInputFilterDao::CloseResources() {
    CloseRows();
    m_pDatabase.reset();
}

void CPkInputFilterDao::StartDescription(CPkString& line) {
    ClearDescription();
    AddDescription(m_nType == excel ? "Excel Tabelle" : "Access Datenbank");
    CPkString text;
    AddDescription(text.Format("Tabelle: %s", static_cast<const char*>(m_strTable)));
    AddDescription(text.Format("Spalten: %d", m_nCols));
    // NextDescription starts from the first of the three lines just added.
    m_nDescription = 0;
    NextDescription(line);
}

void CPkInputFilterDao::WriteConfig(CPkConfigFile& cfg, const CPkString& section) {
    PkWriteInputTableConfig(cfg, section, {m_strDatabase, m_strTable, m_nTableType});
    cfg.SetValue(section, "filetype", m_nType);
}

void CPkInputFilterDao::ReadConfig(CPkConfigFile& cfg, const CPkString& section) {
    SPkInputTableConfig values{m_strDatabase, m_strTable, m_nTableType};
    PkReadInputTableConfig(cfg, section, values);
    m_strDatabase = values.database;
    m_strTable = values.table;
    m_nTableType = values.tableType;
    int fileType = 0;
    cfg.GetValue(section, "filetype", fileType);
    // A file type of 0 keeps the current type and its connect string.
    if (fileType != 0)
        SetFileType(fileType);
}
