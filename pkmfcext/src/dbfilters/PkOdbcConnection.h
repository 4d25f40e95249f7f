#pragma once
// CPkOdbcConnection: one connection of the ODBC driver manager (environment and
// connection handles) and the error texts of its drivers. Errors throw CPkException*
// carrying the driver's diagnostic text (code page 1252); the catcher deletes it.
#include "PkOdbcText.h"

#include <string>

class CPkOdbcConnection {
public:
    CPkOdbcConnection();
    // Disconnects (rolling back what was not committed) and frees the handles.
    ~CPkOdbcConnection();
    CPkOdbcConnection(const CPkOdbcConnection&) = delete;
    CPkOdbcConnection& operator=(const CPkOdbcConnection&) = delete;

    // Connects to the data source by name without any dialog of the driver; throws the
    // driver manager's text when that fails (nothing stays connected).
    void Connect(const std::string& dsn1252);
    void Disconnect();
    bool IsConnected() const { return m_bConnected; }
    // The connect string the driver reported when connecting.
    const std::string& ConnectString() const { return m_ConnectString; }
    SQLHDBC Handle() const { return m_hDbc; }

    // Runs one statement at once; throws the driver's text.
    void Execute(const std::string& sql1252);
    // True when the source lists a table of exactly that name (in any schema).
    bool TableExists(const std::string& name1252);
    // The name quoted with the driver's identifier quote (a quote inside is doubled).
    std::string QuoteName(const std::string& name1252) const;

    // One transaction at a time: Begin switches off auto-commit until Commit or Rollback.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_bInTransaction; }

    // Throws CPkException* with the diagnostics of the handle when rc is an error.
    static void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);
    // The diagnostic records of the handle joined by blanks, in code page 1252.
    static std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

private:
    void EndTransaction(SQLSMALLINT completion);
    void ReadQuoteChar();

    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    bool m_bConnected = false;
    bool m_bInTransaction = false;
    std::string m_ConnectString;
    std::string m_Quote = "\"";
};
