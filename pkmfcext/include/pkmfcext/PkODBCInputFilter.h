#pragma once
// CPkInputFilterODBC: reads a table or view (table types 1 and 2) or the rows of an SQL
// statement (type 3) of an ODBC data source through the common reader interface. Values
// come as the texts of PkDaoVariantText. Driver errors throw CPkException* with the
// driver's text (the catcher deletes it).
#include <pkmfcext/PkInputFilterTable.h>

#include <memory>

class CPkODBCDatabase;

class CPkInputFilterODBC : public CPkInputFilterTable {
public:
    explicit CPkInputFilterODBC(const char* dsn = "");
    ~CPkInputFilterODBC() override;
    CPkInputFilterODBC(const CPkInputFilterODBC&) = delete;
    CPkInputFilterODBC& operator=(const CPkInputFilterODBC&) = delete;

    // Connects to the source (an empty name keeps the stored one) and, when a table and
    // its type are stored, opens that table. Throws the driver's text.
    void Init(const CPkString& dsn) override;
    void StartDescription(CPkString& line) override;
    void WriteConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void ReadConfig(CPkConfigFile& cfg, const CPkString& section) override;
    void CloseResources() override;
    void InitTable(const char* table, CPkInputFilterDB::tabletype type, bool flag) override;

    // The open source, null while none is open; owned by the reader.
    CPkODBCDatabase* GetDatabase() { return m_pDatabase.get(); }

private:
    std::unique_ptr<CPkODBCDatabase> m_pDatabase;
};
