#pragma once
// CPkOdbcStatement: one statement handle of a connection, prepared once and run with
// bound values (texts as UTF-16, integers as 32-bit numbers). Errors throw
// CPkException* with the driver's text.
#include "PkOdbcConnection.h"

#include <vector>

class CPkOdbcStatement {
public:
    explicit CPkOdbcStatement(CPkOdbcConnection& connection);
    ~CPkOdbcStatement();
    CPkOdbcStatement(const CPkOdbcStatement&) = delete;
    CPkOdbcStatement& operator=(const CPkOdbcStatement&) = delete;

    // Prepares the text with count parameter markers ("?").
    void Prepare(const std::string& sql1252, int count);
    // Values for the next Execute, 0-based; they stay bound until set again.
    void SetText(int i, const std::string& text1252);
    void SetInteger(int i, long value);
    void SetNull(int i);
    void Execute();

private:
    struct SParameter {
        PkWideText text;
        SQLINTEGER number = 0;
        SQLLEN indicator = SQL_NULL_DATA;
        bool isText = true;
    };
    void Bind(int i);

    CPkOdbcConnection& m_Connection;
    SQLHSTMT m_hStmt = SQL_NULL_HSTMT;
    std::vector<SParameter> m_Parameters;
};
