#pragma once
// CPkDbStatement: one prepared SQLite statement. Values cross as CPkDbValue (text in
// code page 1252 outside, UTF-8 inside). Engine errors throw CPkDbException*.
#include <pkmfcext/PkDbValue.h>

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Throws the engine's current error text for the result code rc.
[[noreturn]] void PkDbThrowEngine(sqlite3* db, int rc, const std::string& sql);
// A name quoted for SQLite (UTF-8 in, UTF-8 out).
std::string PkDbQuote(const std::string& utf8Name);

class CPkDbStatement {
public:
    // Prepares the first statement of the UTF-8 text; throws when the engine refuses it.
    CPkDbStatement(sqlite3* db, const std::string& utf8);
    ~CPkDbStatement();
    CPkDbStatement(const CPkDbStatement&) = delete;
    CPkDbStatement& operator=(const CPkDbStatement&) = delete;

    // 1-based; out-of-range positions are ignored (a statement may not use a parameter).
    void Bind(int i, const CPkDbValue& value);
    // The same without copying a text that needs no conversion: the value must stay
    // alive and unchanged until the statement has run (bulk writes bind every row).
    void BindUncopied(int i, const CPkDbValue& value);
    // A text in code page 1252 bound without a copy: as it is when it needs no
    // conversion, else its UTF-8 form made in converted. Both must stay unchanged until
    // the statement has run.
    void BindUncopied(int i, const std::string& text, std::string& converted);
    void BindInteger(int i, std::int64_t value);
    // Binds a named parameter (":name"); ignored when the statement has none of that name.
    void Bind(const char* name, const CPkDbValue& value);
    int ParameterCount() const;
    // True while rows come; false when done. Throws on an engine error (and resets).
    bool Step();
    // Ends the current run so the statement can run again; bindings stay.
    void Reset();
    int ColumnCount() const;
    // The column name in code page 1252.
    std::string ColumnName(int i) const;
    CPkDbValue Column(int i) const;
    std::int64_t ColumnInt(int i) const;
    // The UTF-8 text of column i ("" for null).
    std::string ColumnUtf8(int i) const;

    // Runs every statement of the UTF-8 text; returns the changes of the last one.
    static long ExecuteAll(sqlite3* db, const std::string& utf8);

private:
    void Bind(int i, const CPkDbValue& value, bool copy);
    int BindText(int i, const std::string& text, bool copy);
    void Check(int rc);

    sqlite3* m_pDb;
    sqlite3_stmt* m_pStmt = nullptr;
    std::string m_Sql;
};
