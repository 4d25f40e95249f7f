// Batch job 1 through the real program: a master project on disk, an address file, and
// the child project, order file, tables, log and "message.log" the run leaves behind.
#include "OrderTestSupport.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

class OrderJobEndToEnd : public CTestEnvironment {
protected:
    // The master project has three input columns with codes 1, 7 and 8. The address file has two
    // records, the second with a quoted ";" and a non-numeric postcode.
    void SetUp() override {
        CTestEnvironment::SetUp();
        InstallStatusTexts();
        m_Projects = (m_Root / "projekte").string() + "/";
        WriteFile(m_Projects + "Master/Projekt.vlt",
                  "[Norvane Veltro]\r\nVersionHigh=1\r\nVersionMiddle=2\r\nVersionLow=0\r\n\r\n"
                  "[Document]\r\nProjectID=20100310-001\r\nstate=1\r\nInputFilterType=4\r\n\r\n"
                  "[InputFilter]\r\ndelimiter=59\r\nencloser=34\r\nescape=92\r\ncolumns=3\r\n\r\n"
                  "[Configuration]\r\nColumnValues=1:7:8:\r\nAddPostfach=0\r\nFormatStr=0\r\n\r\n");
        WriteFile(PathOf("adressen.csv"), "M\xFCller;12345;Berlin\r\n\"a;b\";1234a;Ulm\r\n");
    }
    // stderr is written to a file so a failing ASSERT can show it. WEXITSTATUS extracts the
    // program's exit code from std::system's result.
    int RunJob(const std::string& extra) {
        std::string command = std::string(VELTRO_BINARY) + " -auftrag " + m_Projects + "Master -eingabe " +
                              PathOf("adressen.csv") + " -ausgabe " + PathOf("auftrag.dat") + extra + " 2>" +
                              PathOf("stderr.txt");
        return WEXITSTATUS(std::system(command.c_str()));
    }
    // The child project's directory (the one directory inside the master's).
    std::string ChildDirectory() const {
        // Returns the first subdirectory found, or "" when the master has none.
        for (const auto& entry : std::filesystem::directory_iterator(m_Projects + "Master"))
            if (entry.is_directory())
                return entry.path().string() + "/";
        return "";
    }
    // The child projects' directories, in the order of their IDs.
    std::vector<std::string> ChildDirectories() const {
        std::vector<std::string> children;
        for (const auto& entry : std::filesystem::directory_iterator(m_Projects + "Master"))
            if (entry.is_directory())
                children.push_back(entry.path().string() + "/");
        // The children share one parent path, so sorting the full paths orders them by directory
        // name.
        std::sort(children.begin(), children.end());
        return children;
    }
    std::string m_Projects;
};

TEST_F(OrderJobEndToEnd, PlainOrderFileTablesAndMessageLog) {
    // With -nocrypt, auftrag.dat is a byte copy of the child's VltOut.txt.
    ASSERT_EQ(RunJob(" -nocrypt"), 0) << ReadFile(PathOf("stderr.txt"));
    EXPECT_EQ(MessageLogStatus(), 1);
    std::string child = ChildDirectory();
    ASSERT_FALSE(child.empty());
    std::string order = ReadFile(child + "VltOut.txt");
    EXPECT_EQ(ReadFile(PathOf("auftrag.dat")), order);
    // The child directory's name is its project ID, and it appears on both sides of "%" in
    // ZRProject.
    std::string id = std::filesystem::path(child).parent_path().filename().string();
    std::smatch version;
    // ZRVER is read from the file itself so the expected text does not depend on the program's
    // version.
    ASSERT_TRUE(std::regex_search(order, version, std::regex("ZRVER: (\\d+\\.\\d+\\.\\d+)\r\n")));
    EXPECT_EQ(order,
              "QuorlVeltro\r\n1.00\r\nName: \r\nVorname: \r\nTitel: \r\nFirma: \r\nPLZ: \r\nOrt: \r\n"
              "Strasse: \r\nHausnummer: \r\nPostfach: \r\nTelefon: \r\nFax: \r\ne-Mail: \r\nZRUSERID: \r\n"
              "ZRVER: " +
                  version[1].str() + "\r\nZRProject: " + id + "%" + id +
                  "\r\nEinlieferart: 1\r\nAuslieferart: 1\r\nDaten\r\n"
                  "1:;M\xFCller;;;12345;Berlin;;;;;;;0;0;0\r\n"
                  "2:;\"a;b\";;;1234a;Ulm;;;;;;;0;0;0\r\n"
                  "EOF:2,23:EOF\r\r\n");
    // Both records have the same VerStat, ErgStat and VerStatDiff values in DatenNeu.
    EXPECT_EQ(
        QueryRows(child + "VltDb.mdb", "SELECT Nr, Name, Plz, VerStat, ErgStat, VerStatDiff FROM DatenNeu"),
        (std::vector<std::string>{"1|M\xC3\xBCller|12345|9|0|90", "2|a;b|1234a|9|0|90"}));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Status 1"));
    EXPECT_TRUE(LogHas("Auftragsdatei unverschl\xC3\xBCsselt kopiert."));
    bool warned = false;
    for (const std::string& line : LogMessages())
        warned = warned || line.rfind("E:2051 An 1 von 2 Datens\xC3\xA4tzen", 0) == 0;
    EXPECT_TRUE(warned);
}

TEST_F(OrderJobEndToEnd, MasterWithoutAssignmentFailsWithMinusOne) {
    std::string text = ReadFile(m_Projects + "Master/Projekt.vlt");
    // 19 is the length of "ColumnValues=1:7:8:", so the whole assignment is replaced by three
    // unassigned columns.
    text.replace(text.find("ColumnValues=1:7:8:"), 19, "ColumnValues=0:0:0:");
    WriteFile(m_Projects + "Master/Projekt.vlt", text);
    // An exit status of -1 reads back as 255. message.log records -1, and no output file is made.
    EXPECT_EQ(RunJob(" -nocrypt"), 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("auftrag.dat")));
}

#ifdef VELTRO_VLTKEYS
TEST_F(OrderJobEndToEnd, PackedWithAKeyFileMadeByVltkeys) {
    // vltkeys writes a key file with three free keys for login "kunde". The settings file points
    // the program at that key file under the same user name.
    std::string keys = PathOf("kunde.key");
    ASSERT_EQ(
        std::system(
            (std::string(VELTRO_VLTKEYS) + " make --login kunde --free 3 " + keys + " >/dev/null").c_str()),
        0);
    WriteFile(SettingsPath(), "[Settings]\r\nKeyFile=" + keys + "\r\n\r\n[User]\r\nUsername=kunde\r\n\r\n");
    std::string before = ReadFile(keys);
    ASSERT_EQ(RunJob(""), 0) << ReadFile(PathOf("stderr.txt"));
    EXPECT_EQ(MessageLogStatus(), 1);
    std::string packed = ReadFile(PathOf("auftrag.dat"));
    EXPECT_FALSE(packed.empty());
    // The packed output differs from the plain order file, and the key file changes because the
    // run spends a key.
    EXPECT_NE(packed, ReadFile(ChildDirectory() + "VltOut.txt"));
    EXPECT_NE(ReadFile(keys), before);
    EXPECT_TRUE(LogHas("H:1001 Die Auftragsdatei " + PathOf("auftrag.dat") +
                       " wurde gepackt und verschl\xC3\xBCsselt., Autoreturn: ok"));
}
#endif

// A second order on the same day gets the next number of that day: its own child
// project, ID and order file, while the first order's files stay as they were.
TEST_F(OrderJobEndToEnd, SecondOrderOnTheSameDayGetsTheNextNumber) {
    // The first output is renamed so the second run's auftrag.dat can be compared with it
    // separately.
    ASSERT_EQ(RunJob(" -nocrypt"), 0) << ReadFile(PathOf("stderr.txt"));
    std::vector<std::string> first = ChildDirectories();
    ASSERT_EQ(first.size(), 1u);
    std::string firstOrder = ReadFile(first[0] + "VltOut.txt");
    std::filesystem::rename(PathOf("auftrag.dat"), PathOf("auftrag1.dat"));
    ASSERT_EQ(RunJob(" -nocrypt"), 0) << ReadFile(PathOf("stderr.txt"));
    EXPECT_EQ(MessageLogStatus(), 1);
    std::vector<std::string> children = ChildDirectories();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], first[0]);
    std::string id1 = std::filesystem::path(children[0]).parent_path().filename().string();
    std::string id2 = std::filesystem::path(children[1]).parent_path().filename().string();
    // An ID is 11 characters: an 8-character day part, then a 3-digit number of the order on that
    // day.
    ASSERT_EQ(id1.size(), 11u);
    if (id2.substr(0, 8) != id1.substr(0, 8))
        GTEST_SKIP() << "midnight passed between the two orders: the second one starts a new day";
    EXPECT_EQ(id1.substr(8), "001");
    EXPECT_EQ(id2, id1.substr(0, 8) + "002");
    EXPECT_TRUE(LogHas("Project-ID des neuen Child-Projektes: " + id2));
    std::string second = ReadFile(children[1] + "VltOut.txt");
    EXPECT_EQ(ReadFile(PathOf("auftrag.dat")), second);
    EXPECT_NE(second.find("\r\nZRProject: " + id2 + "%" + id2 + "\r\n"), std::string::npos);
    // Both orders read the same address file, so everything from the "Daten" line onward is
    // identical.
    EXPECT_EQ(second.substr(second.find("Daten\r\n")), firstOrder.substr(firstOrder.find("Daten\r\n")));
    EXPECT_EQ(ReadFile(children[0] + "VltOut.txt"), firstOrder);
    EXPECT_EQ(ReadFile(PathOf("auftrag1.dat")), firstOrder);
    EXPECT_EQ(QueryRows(children[1] + "VltDb.mdb", "SELECT Nr, Name FROM DatenNeu"),
              (std::vector<std::string>{"1|M\xC3\xBCller", "2|a;b"}));
    EXPECT_EQ(QueryRows(children[0] + "VltDb.mdb", "SELECT COUNT(*) FROM DatenNeu"),
              (std::vector<std::string>{"2"}));
    // The settings file keeps the day's counter at 2 after the second order.
    EXPECT_NE(ReadFile(SettingsPath()).find("ProjectIdNr=2"), std::string::npos);
}
