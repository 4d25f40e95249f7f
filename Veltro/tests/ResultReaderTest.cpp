// Reading a result file into a project made by the real order step: rows updated by Nr,
// numbers from leading digits, the order ID, and damaged files that change nothing.
#include "ResultReader.h"
#include "LogCapture.h"
#include "OrderCreator.h"
#include "OrderTestSupport.h"

#include <pkmfcext/PkMessageBox.h>

#include <gtest/gtest.h>

namespace {

// Joins the order-test project with the CResultProject callbacks the reader uses. It hands the
// reader the test directory and database, and on a finished import it sets state 3 and keeps the
// order ID so tests can check both.
class CTestResultProject : public CTestOrderProject, public CResultProject {
public:
    using CTestOrderProject::CTestOrderProject;
    CPkString ResultProjectDirectory() override { return m_Directory.c_str(); }
    CPkDbDatabase& ResultDatabase() override { return m_Db; }
    void ResultImported(const CPkString& orderId) override {
        m_nState = 3;
        m_OrderId = static_cast<const char*>(orderId);
    }
    std::string m_OrderId;
};

// The DatenNeu columns that Rows() compares, in this order; each expected string below joins them
// with "|".
const char* const kNewColumns =
    "Nr, Name, Namenszusatz, Vorname, Plz, Ort, Str, Hausnummer, Postfach, PF_PLZ, "
    "PF_Ort, User1, User2, User3, VerStat, ErgStat, exported, VerStatDiff";

} // namespace

class ResultReader : public CLogCapture {
protected:
    // Each test starts from a project that the real COrderCreator has turned into an order: two
    // address rows numbered 1 and 2, batch message boxes and no encryption. Every row is then
    // marked exported, so the import clearing that flag becomes visible.
    void SetUp() override {
        CLogCapture::SetUp();
        PkBatchMessageBoxSetMode(true);
        m_Project = std::make_unique<CTestResultProject>(m_Dir.string() + "/");
        m_Settings.m_Customer.m_Username = "kunde7";
        m_Settings.m_bNoEncryption = true;
        m_Settings.m_bBatch = true;
        m_Project->Assign("1:7:8:");
        m_Project->m_Records.m_Rows = {{"Meier", "20095", "Hamburg"}, {"Kurz", "10115", "Berlin"}};
        ASSERT_EQ(COrderCreator::created, COrderCreator(*m_Project, m_Settings, m_Progress).Run());
        m_Project->m_Db.Execute("UPDATE DatenNeu SET exported = 1");
    }
    void TearDown() override {
        m_Project.reset();
        CLogCapture::TearDown();
    }
    bool Read(const std::string& text) {
        WriteFile(PathOf("ergebnis.dat"), text);
        CResultReader reader(*m_Project, m_Settings, m_Progress);
        return reader.Read(PathOf("ergebnis.dat").c_str());
    }
    // Reads straight from the database file, not through the project's open connection, so only
    // committed changes are seen.
    std::vector<std::string> Rows() const {
        return QueryRows(PathOf("VltDb.mdb"),
                         std::string("SELECT ") + kNewColumns + " FROM DatenNeu ORDER BY Nr");
    }

    std::unique_ptr<CTestResultProject> m_Project;
    COrderSettings m_Settings;
    CSilentProgress m_Progress;
};

// Records are matched to rows by the number before the colon. Row 2 takes every field, "0x" in
// ErgStat counts as 0 from its leading digit, and the quoted name keeps its semicolon. Number 7
// has no row and is dropped, and the line after the EOF trailer is not read. Empty numeric fields
// become 0, and exported is cleared on both updated rows.
TEST_F(ResultReader, RecordsUpdateTheirRowsAndLaterLinesAreIgnored) {
    ASSERT_TRUE(Read("ZRProject:20261207-001%Kunden\r\nauftragid:A-77\r\nDaten\r\n"
                     "2:;Kurz;Erben;Jan;10117;Berlin;Linden;1;;;;u1;;;2;0x;20\r\n"
                     "7:;Niemand;;;;;;;;;;;;;1;0;10\r\n"
                     "1:;\"Meier; Sohn\";;;20095;Hamburg;;;;;;;;;;;\r\n"
                     "EOF:3,7:EOF\r\n"
                     "2:;Danach;;;;;;;;;;;;;9;9;99\r\n"));
    EXPECT_EQ((std::vector<std::string>{"1|Meier; Sohn|||20095|Hamburg|||||||||0|0|0|0",
                                        "2|Kurz|Erben|Jan|10117|Berlin|Linden|1||||u1|||2|0|0|20"}),
              Rows());
    EXPECT_EQ(3, m_Project->m_nState);
    EXPECT_EQ("A-77", m_Project->m_OrderId);
    // The imported file is kept unchanged as VltIn.txt in the project directory.
    EXPECT_EQ(ReadFile(PathOf("ergebnis.dat")), ReadFile(PathOf("VltIn.txt")));
}

// A blank line once ended the records silently, so every later row kept its old values.
TEST_F(ResultReader, ABlankLineIsSkippedAndTheRecordsAfterItCount) {
    ASSERT_TRUE(Read(
        "ZRProject:x\r\nDaten\n1:;Eins;;;;;;;;;;;;;1;0;10\n\n2:;Zwei;;;;;;;;;;;;;5;0;53\nEOF:2,5:EOF\n"));
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("1|Eins|||||||||||||1|0|0|10", rows[0]);
    EXPECT_EQ("2|Zwei|||||||||||||5|0|0|53", rows[1]);
}

// Rows are found by a pass in number order; a number that comes again or too late is
// still matched, and the last record of a number wins.
TEST_F(ResultReader, RepeatedAndLateNumbersFindTheirRowsToo) {
    ASSERT_TRUE(Read("ZRProject:x\r\nDaten\r\n2:;Erst;;;;;;;;;;;;;1;0;10\r\n5:;Keiner;;;;;;;;;;;;;1;0;10\r\n"
                     "1:;Eins;;;;;;;;;;;;;2;0;20\r\n2:;Zuletzt;;;;;;;;;;;;;5;0;53\r\n"));
    std::vector<std::string> rows = Rows();
    // Record 5 has no row and changes nothing, and row 2 shows only its second record.
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("1|Eins|||||||||||||2|0|0|20", rows[0]);
    EXPECT_EQ("2|Zuletzt|||||||||||||5|0|0|53", rows[1]);
}

TEST_F(ResultReader, WithoutAuftragIdTheOrderIsUnknown) {
    // Without an auftragid line the import still succeeds and reports the order ID "unbekannt".
    ASSERT_TRUE(Read("ZRProject:20261207-001\r\nDaten\r\nEOF:0,3:EOF\r\n"));
    EXPECT_EQ("unbekannt", m_Project->m_OrderId);
    EXPECT_EQ(3, m_Project->m_nState);
}

// Record lines count only after a Daten line. Without it, Read returns false, every row keeps its
// value, the state stays at 2 from the order step, and the log gets an error message.
TEST_F(ResultReader, AFileWithoutDatenChangesNothing) {
    std::vector<std::string> before = Rows();
    EXPECT_FALSE(Read("ZRProject:20261207-001\r\n1:;X;;;;;;;;;;;;;1;0;10\r\n"));
    EXPECT_EQ(before, Rows());
    EXPECT_EQ(2, m_Project->m_nState);
    EXPECT_NE(std::string::npos, ReadFile(PathOf("test.log")).find("Ung"));
}

// The trigger aborts only the update of row 2, while row 1 comes first in the file. Row 1 must
// also keep its old values, so no part of a failed import survives.
TEST_F(ResultReader, ADatabaseErrorRollsEveryRowBack) {
    std::vector<std::string> before = Rows();
    m_Project->m_Db.Execute("CREATE TRIGGER stop BEFORE UPDATE ON DatenNeu WHEN NEW.Nr = 2 "
                            "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    EXPECT_FALSE(Read("ZRProject:x\r\nDaten\r\n1:;A;;;;;;;;;;;;;1;0;10\r\n2:;B;;;;;;;;;;;;;1;0;10\r\n"));
    EXPECT_EQ(before, Rows());
    EXPECT_EQ(2, m_Project->m_nState);
}

// ResultProjectId looks for the ZRProject line in the first five lines only. It returns 2020 while
// the file does not exist, 0 with the ID cut at the first "%" when the line is fifth, and 2021
// when it first appears on the sixth.
TEST(ResultProjectLine, FoundAmongTheFirstFiveLinesOnly) {
    std::string path = std::filesystem::temp_directory_path() / ("veltro-result-" + std::to_string(getpid()));
    CPkString id;
    EXPECT_EQ(2020, ResultProjectId(path.c_str(), id));
    std::ofstream(path, std::ios::binary) << "a\nb\nc\nd\nZRProject:P-1%Name mit %\r\nDaten\n";
    EXPECT_EQ(0, ResultProjectId(path.c_str(), id));
    EXPECT_STREQ("P-1", id);
    std::ofstream(path, std::ios::binary) << "a\nb\nc\nd\ne\nZRProject:P-1\r\n";
    EXPECT_EQ(2021, ResultProjectId(path.c_str(), id));
    std::ofstream(path, std::ios::binary) << "ZRProject:P-2\r\n";
    EXPECT_EQ(0, ResultProjectId(path.c_str(), id));
    EXPECT_STREQ("P-2", id);
    std::filesystem::remove(path);
}
