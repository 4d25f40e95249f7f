#pragma once
// A project database with result rows for the output tests: the real tables and stored
// queries of the order step, filled with rows as a result import leaves them, and a
// project file in memory holding the filter settings.
#include "LogCapture.h"
#include "OrderTables.h"
#include "StatusTexts.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkMessageBox.h>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

// One result row; values are 1252 text.
struct SResultRow {
    long m_nNr;
    std::string m_Name, m_Zusatz, m_Vorname, m_Titel, m_Plz, m_Ort, m_Str, m_Hnr;
    int m_nVerStat = 1, m_nErgStat = 0, m_nVerStatDiff = 10, m_nExported = 0;
};

// A row with a name only, selected by every default selection.
inline SResultRow Row(long nr, const char* name) {
    return {nr, name, "", "", "", "", "", "", "", 1, 0, 10};
}

class COutputProjectTest : public CLogCapture {
protected:
    void SetUp() override {
        CLogCapture::SetUp();
        PkBatchMessageBoxSetMode(true);
        m_Directory = m_Dir.string() + "/";
        m_pConfig = std::make_unique<CVLTProjectConfig>(m_Directory.c_str(), "");
        m_Db.Create((m_Directory + "VltDb.mdb").c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        ASSERT_TRUE(CreateOrderTable(m_Db, orderTableAlt));
        ASSERT_TRUE(CreateOrderTable(m_Db, orderTableNeu));
        ASSERT_EQ("", std::string(m_Texts.Read(VELTRO_STATI)));
    }
    void TearDown() override {
        m_Db.Close();
        CLogCapture::TearDown();
    }

    void AddRows(const std::vector<SResultRow>& rows) {
        CPkDbTransaction transaction(m_Db);
        for (const SResultRow& r : rows) {
            m_Db.Execute(("INSERT INTO DatenAlt (Nr, Name, Vorname, Titel) VALUES (" +
                          std::to_string(r.m_nNr) + ", " + Quoted(r.m_Name) + ", " + Quoted(r.m_Vorname) +
                          ", " + Quoted(r.m_Titel) + ")")
                             .c_str());
            m_Db.Execute(("INSERT INTO DatenNeu (Nr, Name, Namenszusatz, Vorname, Plz, Ort, Str, Hausnummer, "
                          "VerStat, ErgStat, exported, VerStatDiff) VALUES (" +
                          std::to_string(r.m_nNr) + ", " + Quoted(r.m_Name) + ", " + Quoted(r.m_Zusatz) +
                          ", " + Quoted(r.m_Vorname) + ", " + Quoted(r.m_Plz) + ", " + Quoted(r.m_Ort) +
                          ", " + Quoted(r.m_Str) + ", " + Quoted(r.m_Hnr) + ", " +
                          std::to_string(r.m_nVerStat) + ", " + std::to_string(r.m_nErgStat) + ", " +
                          std::to_string(r.m_nExported) + ", " + std::to_string(r.m_nVerStatDiff) + ")")
                             .c_str());
        }
        transaction.Commit();
    }
    void SetFilter(const char* key, const char* value) { m_pConfig->SetValue("FilterConfig", key, value); }
    void SetFilter(const char* key, int value) { m_pConfig->SetValue("FilterConfig", key, value); }
    // Only the listed columns, in that order.
    void ShowColumns(const std::vector<int>& columns) {
        std::string order, check;
        for (int c : columns) {
            order += std::to_string(c) + ":";
            check += "1:";
        }
        SetFilter("Order", order.c_str());
        SetFilter("Check", check.c_str());
    }
    std::string StoredSelectNeu() { return m_Db.QueryDef("SelectNeu").SQL(); }
    // "Nr=exported" of every DatenNeu row in number order.
    std::string ExportedMarks() {
        std::string marks;
        CPkDbRecordset rows;
        rows.Open(m_Db, "SELECT Nr, exported FROM DatenNeu ORDER BY Nr");
        for (; !rows.IsEOF(); rows.MoveNext())
            marks += rows.GetField(0).AsText() + "=" + rows.GetField(1).AsText() + " ";
        return marks;
    }

    // Whether a logged message starts with the text (UTF-8).
    bool Logged(const std::string& start) const {
        for (const std::string& line : LogMessages())
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    static std::string Quoted(const std::string& text) {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    std::string m_Directory;
    std::unique_ptr<CVLTProjectConfig> m_pConfig;
    CPkDbDatabase m_Db;
    CStatusTexts m_Texts;
};
