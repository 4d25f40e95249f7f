#pragma once
// CPkODBCDatabase: an ODBC data source reached through the driver manager; the name is
// the data source name. Driver errors throw CPkException* carrying the driver's text
// (the catcher deletes it).
#include <pktools/PkOutputFilterDB.h>

#include <memory>
#include <string>

class CPkOdbcConnection;

class CPkODBCDatabase : public CPkDatabase {
public:
    explicit CPkODBCDatabase(const char* dsn = "");
    // Disconnects; what was not committed is rolled back.
    ~CPkODBCDatabase() override;

    // Data sources are made outside the program: create throws "ODBC Datenbanken müssen
    // schon angelegt sein!". Otherwise connects by name without any dialog of the driver
    // and returns true; throws the driver's text when that fails. An open source stays.
    bool Open(bool create) override;
    bool IsOpen() override;
    void Close() override;
    // Runs one statement; throws the driver's text. True when it ran.
    bool ExecuteSql(const char* sql) override;
    // The connect string the driver reported when connecting; "" while closed.
    CPkString GetConnectString() override;

    // The name quoted as an identifier of this source (throws while closed).
    std::string QuoteName(const char* name);
    // The connection of an open source, for the readers and writers; null while closed.
    CPkOdbcConnection* Connection();

private:
    std::unique_ptr<CPkOdbcConnection> m_pConnection;
};
