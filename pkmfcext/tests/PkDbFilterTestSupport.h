#pragma once
// Shared pieces of the database reader and writer tests: a temporary directory per test
// and the ODBC configuration (driver and data source files in a temporary directory,
// announced through ODBCSYSINI and ODBCINI) for the real SQLite and PostgreSQL drivers.
#include "PkDbTestSupport.h"

#include <pktools/PkInputFilter.h>
#include <pktools/PkOutputFilterDB.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>

// The directory that holds the ODBC files of this test process.
inline std::filesystem::path PkOdbcTestDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pkodbc-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The SQLite file behind the data source "VeltroSqlite".
inline std::string PkOdbcSqliteFile() {
    return (PkOdbcTestDir() / "odbc.sqlite").string();
}

// Writes odbcinst.ini and odbc.ini once per process: "VeltroSqlite" (the SQLite driver
// over PkOdbcSqliteFile()) and, when PGHOST names the socket directory of a server,
// "VeltroPg" (psqlODBC, database PGDATABASE or "postgres").
inline void PkOdbcTestSetup() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The driver manager unloads a driver when the last connection ends; the sanitizer
    // build would then report what the driver keeps for the whole process as leaks of an
    // unknown module. Loaded once more here, the drivers stay.
    for (const char* driver : {"libsqlite3odbc.so", "psqlodbcw.so"})
        dlopen((std::string("/usr/lib/x86_64-linux-gnu/odbc/") + driver).c_str(), RTLD_NOW | RTLD_NODELETE);
    std::filesystem::path dir = PkOdbcTestDir();
    std::ofstream(dir / "odbcinst.ini")
        << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
        << "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n";
    std::ofstream ini(dir / "odbc.ini");
    ini << "[VeltroSqlite]\nDriver=SQLite3\nDatabase=" << PkOdbcSqliteFile() << "\n";
    const char* host = std::getenv("PGHOST");
    const char* database = std::getenv("PGDATABASE");
    const char* port = std::getenv("PGPORT");
    const char* user = std::getenv("PGUSER");
    if (host)
        ini << "[VeltroPg]\nDriver=PostgreSQL Unicode\nServername=" << host
            << "\nPort=" << (port ? port : "5432")
            << "\nBoolsAsChar=0\nDatabase=" << (database ? database : "postgres")
            << "\nUsername=" << (user ? user : "postgres") << "\n";
    ini.close();
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
}

// The rows of a query on an SQLite file as "a|b|c" lines (null shown as "-").
inline std::string PkDumpSqlite(const std::string& path, const std::string& sql) {
    CPkDbDatabase db;
    db.Open(path.c_str(), true);
    CPkDbRecordset rs;
    rs.Open(db, sql.c_str());
    std::string text;
    for (; !rs.IsEOF(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i) {
            CPkDbValue v = rs.GetField(i);
            text += (v.IsNull() ? std::string("-") : v.AsText()) + (i + 1 < rs.FieldCount() ? "|" : "\n");
        }
    return text;
}

// Three address columns: Nr (integer, indexed), the street (text 40, indexed) and the town
// (text 30), named as given.
inline void PkDescribeAddressTable(CPkOutputFilterDB& out, const char* table,
                                   const char* street = "Stra\xDF"
                                                        "e") {
    out.SetTableName(table);
    out.NumCols(3);
    out.ColumnName(0, "Nr");
    out.ColumnName(1, street);
    out.ColumnName(2, "Ort");
    out.SetType(0, CPkOutputFilterDB::dbInteger);
    out.SetType(1, CPkOutputFilterDB::dbText);
    out.SetType(2, CPkOutputFilterDB::dbText);
    out.SetLength(1, 40);
    out.SetLength(2, 30);
    out.SetIndexed(0, true);
    out.SetIndexed(1, true);
}

// Writes one row of three values; the writer's answer.
inline bool PkWriteRow(CPkOutputFilter& out, const char* a, const char* b, const char* c) {
    out.InitRow();
    out.Value(0, a);
    out.Value(1, b);
    out.Value(2, c);
    return out.WriteRow();
}

// The values of a reader's current row joined by "|".
inline std::string PkReaderRow(CPkInputFilter& in) {
    std::string text;
    for (int i = 0; i < in.NumCols(); ++i) {
        CPkString v;
        in.Value(i, v);
        text += (i ? "|" : "") + std::string(v);
    }
    return text;
}

// A reader's column names joined by "|".
inline std::string PkReaderColNames(CPkInputFilter& in) {
    std::string text;
    for (int i = 0; i < in.NumCols(); ++i) {
        CPkString name;
        in.ColName(i, name);
        text += (i ? "|" : "") + std::string(name);
    }
    return text;
}
