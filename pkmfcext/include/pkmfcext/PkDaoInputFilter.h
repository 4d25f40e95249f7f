#pragma once
// CPkInputFilterDao: reads a table of a desktop database file through the common reader
// interface. File type 6: SQLite files (tables and views, stored queries, SQL statements)
// and real Access files (.mdb, .accdb; tables, read-only). File type 5: Excel workbooks
// (.xls), one sheet per table name ("Adressen" or "Adressen$"), the first row of the
// sheet holding the column names. Values come as the texts of PkDaoVariantText.
//
// Engine errors throw CPkException* with the engine's text (the catcher deletes it); an
// Excel workbook that cannot be read throws the text that asks to lift its password.
#include <pkmfcext/PkDaoDatabase.h>
#include <pkmfcext/PkDaoVariant.h>
#include <pkmfcext/PkInputFilterTable.h>

#include <memory>

class CPkInputFilterDao : public CPkInputFilterTable {
public:
    // Asks for the password of a database: gets the dialog's title and text, fills in the
    // password and returns true, or returns false when the user cancels.
    using PasswordHook = bool (*)(const char* title, const char* text, CPkString& password);

    // fileType 5 (Excel) sets the connect text "Excel 8.0;", any other the empty text.
    explicit CPkInputFilterDao(int fileType = CPkInputFilter::access);
    ~CPkInputFilterDao() override;
    CPkInputFilterDao(const CPkInputFilterDao&) = delete;
    CPkInputFilterDao& operator=(const CPkInputFilterDao&) = delete;

    // Opens the database (an empty name keeps the stored one) and, when a table and its
    // type are stored, that table. Throws when the file cannot be opened.
    void Init(const CPkString& fileName) override;
    void StartDescription(CPkString& line) override;
    void WriteConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& cfg, const CPkString& section) override;
    // Closes the table and the database.
    void CloseResources() override;
    // Opens a table or view (type table), a stored query (query) or runs the name as an
    // SQL statement (sql); flag is kept. Throws for a missing table or a refused statement.
    void InitTable(const char* table, CPkInputFilterDB::tabletype type, bool flag) override;

    // The password part of the connect text becomes ";PWD=" + password ("" for none).
    void Password(const char* password);
    const CPkString& Password() const { return m_strPassword; }
    // The open database, null while none is open (Excel workbooks have none); owned.
    CPkDaoDatabase* GetDatabase() { return m_pDatabase.get(); }
    const CPkString& GetDatabaseName() const { return m_strDatabase; }
    // The connect text: the base text and the password part.
    CPkString GetConnect() const;
    void SetShowError(bool on) { m_bShowError = on; }
    int GetFileType() const { return m_nType; }
    static void ConvertOleVariant(const CPkDaoVariant& value, CPkString& text);
    // Installs the password dialog (null removes it); returns the one installed before.
    // Without one (batch runs, tests) a protected database is not opened.
    static PasswordHook SetPasswordHook(PasswordHook hook);

private:
    void SetFileType(int fileType);
    void OpenDatabase();
    bool AskPassword();

    CPkString m_strConnect;
    CPkString m_strPassword;
    std::unique_ptr<CPkDaoDatabase> m_pDatabase;
    bool m_bShowError = true;
    static PasswordHook s_pfPassword;
};
