// The order step on a real project database and real files: the order file byte for
// byte, the rows of DatenAlt and DatenNeu, the messages, and what a failed run leaves.
#include "OrderCreator.h"
#include "LogCapture.h"
#include "OrderTestSupport.h"

#include <pkmfcext/PkMessageBox.h>
#ifdef VELTRO_WITH_PKCRYVEX
#include <pkcryvex/PkCryvex.h>
#endif

#include <gtest/gtest.h>

namespace {

// The expected order-file header, with CRLF lines. Only the Name line varies; ZRUSERID and ZRVER
// match the fixture's settings, and the header ends with the "Daten" line.
std::string Header(const std::string& name = "") {
    return "QuorlVeltro\r\n1.00\r\nName: " + name +
           "\r\nVorname: \r\nTitel: \r\nFirma: \r\nPLZ: \r\nOrt: \r\nStrasse: \r\nHausnummer: \r\n"
           "Postfach: \r\nTelefon: \r\nFax: \r\ne-Mail: \r\nZRUSERID: kunde7\r\nZRVER: 1.2.3\r\n"
           "ZRProject: 20261207-001%Kunden\r\nEinlieferart: 1\r\nAuslieferart: 1\r\nDaten\r\n";
}

// Checks for a substring, because log lines carry more text than the part a test checks.
bool HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

class OrderCreator : public CLogCapture {
protected:
    // Every test runs unencrypted, so VltOut.dat is a plain copy of VltOut.txt unless a test turns
    // encryption back on.
    void SetUp() override {
        CLogCapture::SetUp();
        PkBatchMessageBoxSetMode(true);
        m_Project = std::make_unique<CTestOrderProject>(m_Dir.string() + "/");
        m_Settings.m_ShortVersion = "1.2.3";
        m_Settings.m_Customer.m_Username = "kunde7";
        m_Settings.m_bNoEncryption = true;
        m_Settings.m_bBatch = true;
    }
    // The project and its database are released before the base fixture's teardown runs.
    void TearDown() override {
        m_Project.reset();
        CLogCapture::TearDown();
    }
    // Each call builds a new COrderCreator. Repeated runs in one test share only the project, the
    // settings and the files on disk.
    COrderCreator::result Run() {
        COrderCreator creator(*m_Project, m_Settings, m_Progress);
        return creator.Run();
    }
    std::string OrderFile() const { return ReadFile(PathOf("VltOut.txt")); }
    // Rows come back as "|"-joined column values, one string per row.
    std::vector<std::string> Rows(const std::string& sql) const {
        return QueryRows(PathOf("VltDb.mdb"), sql);
    }

    std::unique_ptr<CTestOrderProject> m_Project;
    COrderSettings m_Settings;
    CSilentProgress m_Progress;
};

TEST_F(OrderCreator, EmptyAddressFileGivesHeaderDatenAndTrailer) {
    m_Project->Assign("1:");
    ASSERT_EQ(Run(), COrderCreator::created);
    // The trailer's second number is 21 plus the record count: 21 here, 24 with three records.
    EXPECT_EQ(OrderFile(), Header() + "EOF:0,21:EOF\r\r\n");
    EXPECT_EQ(ReadFile(PathOf("VltOut.dat")), OrderFile());
    // A created order moves the project to state 2.
    EXPECT_EQ(m_Project->m_nState, 2);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM DatenAlt")[0], "0");
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Auftragsdatei erstellen...", "Header geschrieben.",
                                                       "Auftragsdatei unverschl\xC3\xBCsselt kopiert.",
                                                       "Auftragsdatei erzeugt."}));
}

// A value containing ";" is wrapped in double quotes, while double quotes and backslashes are
// escaped with a backslash. DatenAlt stores the CP1252 name as UTF-8.
TEST_F(OrderCreator, ThreeRecordsFillTheFileAndBothTables) {
    m_Settings.m_Customer.m_Name = "M\xFCller";
    m_Project->Assign("1:7:8:9:10:0:4:", 1, 1);
    m_Project->m_Records.m_Rows = {{"M\xFCller", "12345", "Berlin", "Hauptstr.", "1", "x", "Dr."},
                                   {"a;b", "", "", "", "", "", ""},
                                   {"sagt \"hi\" \\ ok", "", "", "", "", "", ""}};
    ASSERT_EQ(Run(), COrderCreator::created);
    EXPECT_EQ(OrderFile(), Header("M\xFCller") + "1:;M\xFCller;;Dr.;12345;Berlin;Hauptstr.;1;;;;;1;0;1\r\n"
                                                 "2:;\"a;b\";;;;;;;;;;;1;0;1\r\n"
                                                 "3:;sagt \\\"hi\\\" \\\\ ok;;;;;;;;;;;1;0;1\r\n"
                                                 "EOF:3,24:EOF\r\r\n");
    EXPECT_EQ(Rows("SELECT * FROM DatenAlt WHERE Nr=1")[0],
              "1|M\xC3\xBCller||Dr.|12345|Berlin|Hauptstr.|1||||");
    // AddPostfach set: the ErgStat for post-office boxes; Titel is not kept in DatenNeu.
    EXPECT_EQ(Rows("SELECT * FROM DatenNeu WHERE Nr=1")[0],
              "1|M\xC3\xBCller|||12345|Berlin|Hauptstr.|1|||||||9|1|0|90");
    // The SelectNeu query joins DatenNeu and DatenAlt. The index names are read from
    // sqlite_master, the catalog of the SQLite database behind VltDb.mdb.
    EXPECT_NE(std::string(m_Project->m_Db.QueryDef("SelectNeu").SQL())
                  .find("[a].[Titel], [n].[VerStatDiff] FROM "
                        "DatenNeu AS n, DatenAlt AS a"),
              std::string::npos);
    EXPECT_TRUE(m_Project->m_Db.QueryDefExists("SelectAlt"));
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='DatenNeu' ORDER BY name"),
              (std::vector<std::string>{"idxneu1", "idxneu2", "idxneu3", "idxneu4"}));
}

TEST_F(OrderCreator, CombinedNameSetsField13AndCompanyFillsTheNameFields) {
    // The combined name is written whole, and the company column's value lands in the next field
    // of the line. The flag near the end of the line is 1 only while the combined name feeds the
    // name.
    m_Project->Assign("3:6:");
    m_Project->m_Records.m_Rows = {{"Meier Anna", "Filiale Nord"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    EXPECT_NE(OrderFile().find("1:;Meier Anna;Filiale Nord;;;;;;;;;;0;1;0\r\n"), std::string::npos);
    // When a plain name column is also assigned, its value "Meier" is written instead of the
    // combined one, and the flag goes back to 0.
    m_Project->Assign("3:1:");
    m_Project->m_Records.m_Rows = {{"Meier Anna", "Meier"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    EXPECT_NE(OrderFile().find("1:;Meier;;;;;;;;;;;0;0;0\r\n"), std::string::npos);
}

// "12345" counts as numeric, and an empty postcode is not counted. "1234a" and "D-12345" make 2 of
// 4, and the warning names record 2 as the first example, with a support contact.
TEST_F(OrderCreator, NonNumericPostcodesAreCountedAndTheFirstIsNamed) {
    m_Project->Assign("0:7:");
    m_Project->m_Records.m_Rows = {{"", "12345"}, {"", "1234a"}, {"", ""}, {"", "D-12345"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    std::vector<std::string> log = LogMessages();
    EXPECT_TRUE(HasLineWith(log, "E:2051 An 2 von 4 Datens\xC3\xA4tzen"));
    EXPECT_TRUE(HasLineWith(log, "(z.B. in Satz 2: \"1234a\")"));
    EXPECT_TRUE(HasLineWith(log, "hotline@pruefdienst.example"));
}

// No assigned column gives E:2032, and a project in state 3 gives E:2009. Neither run leaves an
// order file.
TEST_F(OrderCreator, RefusedRunsSayWhyAndFail) {
    m_Project->Assign("0:0:");
    EXPECT_EQ(Run(), COrderCreator::failed);
    EXPECT_TRUE(HasLineWith(LogMessages(), "E:2032 Sie haben noch keine Zuordnung"));
    m_Project->Assign("1:");
    m_Project->m_nState = 3;
    EXPECT_EQ(Run(), COrderCreator::failed);
    EXPECT_TRUE(HasLineWith(LogMessages(), "E:2009 F\xC3\xBCr dieses Projekt"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("VltOut.txt")));
}

// The second run logs the H:1000 question and then replaces the rows of both tables instead of
// adding to them.
TEST_F(OrderCreator, SecondRunAsksAndReplacesTheRows) {
    m_Project->Assign("1:");
    m_Project->m_Records.m_Rows = {{"a"}, {"b"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    m_Project->m_Records.m_Rows = {{"c"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    EXPECT_TRUE(
        HasLineWith(LogMessages(), "H:1000 In diesem Projekt wurde schon eine Auftragsdatei erstellt."));
    EXPECT_EQ(Rows("SELECT Nr, Name FROM DatenAlt"), (std::vector<std::string>{"1|c"}));
    EXPECT_EQ(Rows("SELECT Nr, Name FROM DatenNeu"), (std::vector<std::string>{"1|c"}));
}

// The state is set back to 1 so the second run is allowed. Its destination directory does not
// exist, so packing fails, and the tables, the state and VltOut.dat must keep what the first run
// left.
TEST_F(OrderCreator, FailedPackingLeavesTablesStateAndOrderAsTheyWere) {
    m_Project->Assign("1:");
    m_Project->m_Records.m_Rows = {{"alt"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    std::string packed = ReadFile(PathOf("VltOut.dat"));
    m_Project->m_nState = 1;
    m_Project->m_Destination = PathOf("missing/dir/order.dat");
    m_Project->m_Records.m_Rows = {{"neu1"}, {"neu2"}};
    EXPECT_EQ(Run(), COrderCreator::failed);
    EXPECT_EQ(m_Project->m_nState, 1);
    EXPECT_EQ(Rows("SELECT Nr, Name FROM DatenAlt"), (std::vector<std::string>{"1|alt"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM DatenNeu")[0], "1");
    EXPECT_EQ(ReadFile(PathOf("VltOut.dat")), packed);
    EXPECT_TRUE(HasLineWith(LogMessages(), "Fehler beim Packen/Verschl\xC3\xBCsseln der Auftragsdatei"));
}

// With the database closed, the run fails and logs both that the database is not open and that the
// tables could not be made.
TEST_F(OrderCreator, ClosedDatabaseFailsBeforeAnyFileIsWritten) {
    m_Project->Assign("1:");
    m_Project->m_Db.Close();
    EXPECT_EQ(Run(), COrderCreator::failed);
    std::vector<std::string> log = LogMessages();
    EXPECT_TRUE(HasLineWith(log, "Datenbank ist nicht ge\xC3\xB6"
                                 "ffnet."));
    EXPECT_TRUE(HasLineWith(log, "Fehler beim Erstellen der DB-Tabellen"));
}

// The address source reports damage at record 2. The run is rolled back, so both tables keep the
// first run's row, VltOut.txt is unchanged and the state stays 2.
TEST_F(OrderCreator, DamagedAddressFileRollsBackAndKeepsTheOldOrderFile) {
    m_Project->Assign("1:");
    m_Project->m_Records.m_Rows = {{"alt"}};
    ASSERT_EQ(Run(), COrderCreator::created);
    std::string order = OrderFile();
    m_Project->m_Records.m_Rows = {{"neu1"}, {"neu2"}, {"neu3"}};
    m_Project->m_Records.m_nDamagedAt = 2;
    EXPECT_EQ(Run(), COrderCreator::failed);
    EXPECT_TRUE(HasLineWith(LogMessages(), "E:2010 Satz besch\xC3\xA4"
                                           "digt"));
    EXPECT_EQ(Rows("SELECT Nr, Name FROM DatenAlt"), (std::vector<std::string>{"1|alt"}));
    EXPECT_EQ(Rows("SELECT Nr, Name FROM DatenNeu"), (std::vector<std::string>{"1|alt"}));
    EXPECT_EQ(OrderFile(), order);
    EXPECT_EQ(m_Project->m_nState, 2);
}

#ifdef VELTRO_WITH_PKCRYVEX
// Packing compresses the order file while its records are written; the packed file must
// still be exactly the finished order file packed under the key that was spent, line
// ends of values included.
TEST_F(OrderCreator, PackedOrderIsTheFinishedOrderFilePackedUnderTheSpentKey) {
    // Key 1 is marked used (U), and keys 2 and 3 are free (F). The run must spend key 2, the first
    // free one.
    const std::string used = "0123456789ABCDEF0123456789ABCDEF";
    const std::string free1 = "00112233445566778899AABBCCDDEEFF";
    const std::string free2 = "FFEEDDCCBBAA99887766554433221100";
    WriteFile(PathOf("keys.txt"),
              "CryptCompress Keys\nTest\nTest\n\n1;" + used + ";U\n2;" + free1 + ";F\n3;" + free2 + ";F\n");
    CPkCryvex tool(true);
    ASSERT_EQ(
        0, tool.CompressAndEncryptKeyfile(PathOf("keys.txt").c_str(), PathOf("kunde.key").c_str(), "kunde7"));
    m_Settings.m_bNoEncryption = false;
    m_Settings.m_KeyFile = PathOf("kunde.key").c_str();
    m_Project->Assign("1:2:7:");
    // 40000 records make the file long enough that compression spans many writes.
    for (int i = 0; i < 40000; ++i)
        m_Project->m_Records.m_Rows.push_back(
            {"Name " + std::to_string(i * 7919), "Vorname", std::to_string(i)});
    // Row 17 is record 18: its newline is written as "\r\n" inside quotes, next to a quoted ";"
    // and escaped double quotes.
    m_Project->m_Records.m_Rows[17] = {"Zeile\neins", "a;b", "sagt \"hi\""};
    ASSERT_EQ(Run(), COrderCreator::created);
    EXPECT_NE(OrderFile().find("18:;\"Zeile\r\neins\";\"a;b\";;sagt \\\"hi\\\";"), std::string::npos);
    // Packing the finished VltOut.txt separately with key 2 must give exactly the bytes of
    // VltOut.dat, and afterwards key 2 is marked used while key 3 stays free.
    ASSERT_EQ(0, tool.PackWithKey(PathOf("VltOut.txt").c_str(), PathOf("expected.dat").c_str(), "kunde7",
                                  free1.c_str(), 2, "ZRProject:20261207-001%Kunden"));
    EXPECT_EQ(ReadFile(PathOf("VltOut.dat")), ReadFile(PathOf("expected.dat")));
    ASSERT_EQ(0, tool.DecryptKeyfile(PathOf("kunde.key").c_str(), PathOf("keys.out").c_str(), "kunde7"));
    EXPECT_NE(ReadFile(PathOf("keys.out")).find("2;" + free1 + ";U\n3;" + free2 + ";F\n"), std::string::npos);
}
#endif
