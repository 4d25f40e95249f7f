#pragma once
// A project for the order step in a temporary directory: a real project file, a real
// project database and the records of an address file held as rows of text.
#include "OrderProject.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkException.h>

#include <sqlite3.h>

#include <string>
#include <vector>

class CRowRecords : public COrderRecords {
public:
    // Each inner vector is one record's column values; rows may differ in length.
    std::vector<std::vector<std::string>> m_Rows;
    // Current record index: -1 before FirstRecord, and m_Rows.size() or more once NextRecord has
    // run past the end.
    long m_nAt = -1;
    // Moving to this record throws as a damaged address file does (-1: never).
    long m_nDamagedAt = -1;

    long RecordCount() override { return static_cast<long>(m_Rows.size()); }
    bool FirstRecord() override { return Move(0); }
    // Before any FirstRecord m_nAt is -1, so the first NextRecord also lands on record 0.
    bool NextRecord() override { return Move(m_nAt + 1); }
    void Value(int column, CPkString& value) override {
        // at() throws std::out_of_range when no valid record is current, e.g. before FirstRecord
        // or after NextRecord returned false.
        const std::vector<std::string>& row = m_Rows.at(m_nAt);
        // A column past the row's end reads as empty instead of failing.
        value = column < static_cast<int>(row.size()) ? row[column].c_str() : "";
    }

private:
    bool Move(long to) {
        // The damage check runs before the index is stored, so a throw leaves the previous record
        // current; targets start at 0, so the default -1 never matches.
        if (to == m_nDamagedAt)
            CPkException::Throw("Satz besch\xE4"
                                "digt");
        m_nAt = to;
        // The index moves even past the end; on empty m_Rows, FirstRecord returns false at once.
        return to < static_cast<long>(m_Rows.size());
    }
};

class CTestOrderProject : public COrderProject {
public:
    // directory ends in "/"; the project database is created there.
    explicit CTestOrderProject(const std::string& directory)
        : m_Directory(directory), m_Config(directory.c_str(), "") {
        m_Db.Create((directory + "VltDb.mdb").c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
    }
    CPkString OrderProjectDirectory() override { return m_Directory.c_str(); }
    CPkString OrderProjectName() override { return "Kunden"; }
    CPkString OrderProjectId() override { return "20261207-001"; }
    CPkDbDatabase& OrderDatabase() override { return m_Db; }
    CProjectConfig& OrderConfig() override { return m_Config; }
    // Clearing m_bHasReader makes the project report that it has no address file.
    COrderRecords* OrderRecords() override { return m_bHasReader ? &m_Records : nullptr; }
    int OrderState() override { return m_nState; }
    // Moves the state from its initial 1 to 2 and flags the project as modified, so tests can
    // check both.
    void OrderCreated() override {
        m_nState = 2;
        m_bModified = true;
    }
    CPkString OrderDestination() override { return m_Destination.c_str(); }

    // The defaults of 0 still write both switches, so they are stored as 0 rather than left
    // absent.
    void Assign(const char* columnValues, int addPostfach = 0, int formatStr = 0) {
        m_Config.SetValue("Configuration", "ColumnValues", columnValues);
        m_Config.SetValue("Configuration", "AddPostfach", addPostfach);
        m_Config.SetValue("Configuration", "FormatStr", formatStr);
    }

    std::string m_Directory;
    CVLTProjectConfig m_Config;
    CPkDbDatabase m_Db;
    CRowRecords m_Records;
    bool m_bHasReader = true;
    int m_nState = 1;
    bool m_bModified = false;
    std::string m_Destination;
};

// The rows of a query on an SQLite file, each row its columns joined by "|".
inline std::vector<std::string> QueryRows(const std::string& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // The handle can be set even when opening fails, so it is closed before a single message row
    // is returned in place of results.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + file};
    }
    sqlite3_stmt* st = nullptr;
    // A prepare error becomes the only row; st stays null, which sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    } else {
        // Stepping stops at the first result other than SQLITE_ROW, so a step error just ends the
        // rows.
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                // A NULL column is written as the text NULL: the row (1, NULL, 'x') becomes
                // 1|NULL|x.
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}
