// The whole road through the real programs: a key file made by vltkeys, batch job 1 on
// the shipped sample addresses, the service simulator, batch job 2 with the import and
// the output file, which a reader of its own (Python's csv module, dbfdump, sqlite3)
// reads back and compares with the project database.
#include "OrderTestSupport.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#if defined(VELTRO_VLTKEYS) && defined(VELTRO_VLTSERVICE)

namespace {

// File extension for each output format number, indexed by the test parameter; formats 0 and 1
// both write .dbf.
const char* const kExtensions[] = {"dbf", "dbf", "dat", "csv", "mdb"};

// Runs the command through the shell and returns its standard output as lines with CR and LF
// removed. The result is empty when the pipe cannot be opened, and a non-zero exit fails the test.
// A line longer than the buffer comes back as several entries.
std::vector<std::string> OutputLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

} // namespace

class RoadEndToEnd : public CTestEnvironment, public ::testing::WithParamInterface<int> {
protected:
    // Each test starts with the shipped status texts, a key file made by vltkeys for the login
    // kunde, and a settings file naming that key and user. vltkeys also writes the service's key
    // to dienst.txt. The master project lives in projekte/Kunden/.
    void SetUp() override {
        CTestEnvironment::SetUp();
        InstallStatusTexts();
        Run(std::string(VELTRO_VLTKEYS) + " make --login kunde --free 3 --decrypt 3 --service " +
            PathOf("dienst.txt") + " " + PathOf("kunde.key") + " >/dev/null");
        WriteFile(SettingsPath(), "[Settings]\r\nKeyFile=" + PathOf("kunde.key") +
                                      "\r\n\r\n[User]\r\nUsername=kunde\r\n\r\n");
        m_Master = PathOf("projekte/Kunden/");
    }
    // std::system returns a wait status, and WEXITSTATUS turns it into the program's exit code, so
    // a program ending with -1 reads as 255.
    static int Run(const std::string& command) { return WEXITSTATUS(std::system(command.c_str())); }
    // Writes the master project file with its version stamp, state 1, the input filter and the
    // column mapping. format becomes FileFormat in OutputStructure, and extra is appended as
    // further sections.
    void WriteMaster(int format, const std::string& extra = "") {
        WriteFile(m_Master + "Projekt.vlt",
                  "[Norvane Veltro]\r\nVersionHigh=1\r\nVersionMiddle=2\r\nVersionLow=0\r\n\r\n"
                  "[Document]\r\nProjectID=20261207-001\r\nstate=1\r\nInputFilterType=4\r\n\r\n"
                  "[InputFilter]\r\ndelimiter=59\r\nencloser=34\r\nescape=92\r\ncolumns=13\r\n"
                  "firstRowHasNames=1\r\n\r\n"
                  "[Configuration]\r\nColumnValues=12:4:2:1:0:9:10:0:7:8:13:14:0:\r\nAddPostfach=0\r\n"
                  "FormatStr=0\r\n\r\n[OutputStructure]\r\nFileFormat=" +
                      std::to_string(format) + "\r\n\r\n" + extra);
    }
    // Batch job 1 builds the order from the sample addresses into auftrag.dat, creating a child
    // project under the master. Standard error is appended to stderr.txt so a failing ASSERT can
    // print it.
    int Job1() {
        return Run(std::string(VELTRO_BINARY) + " -auftrag " + m_Master + " -eingabe " +
                   VELTRO_DEMO_ADDRESSES + " -ausgabe " + PathOf("auftrag.dat") + " -minwin 2>>" +
                   PathOf("stderr.txt"));
    }
    // The simulator reads auftrag.dat and writes ergebnis.dat, using the status file in the
    // program directory and the key from dienst.txt.
    int Service() {
        return Run(std::string(VELTRO_VLTSERVICE) + " --auftrag " + PathOf("auftrag.dat") + " --ergebnis " +
                   PathOf("ergebnis.dat") + " --stati " + m_Program + "Stati.txt --schluessel " +
                   PathOf("dienst.txt") + " >/dev/null 2>>" + PathOf("stderr.txt"));
    }
    // project: a project file to open first ("" for none).
    int Job2(const std::string& output, const std::string& project = "") {
        // Batch job 2 imports ergebnis.dat and writes the output file; project, when given, is
        // opened before the import.
        return Run(std::string(VELTRO_BINARY) + " " + project + " -ergebnis -eingabe " +
                   PathOf("ergebnis.dat") + " -ausgabe " + output + " -minwin 2>>" + PathOf("stderr.txt"));
    }
    // The database of the first child project found under the master, or "" when there is none.
    // With two children, which comes first depends on the directory order, which the standard
    // leaves unspecified.
    std::string Database() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_Master))
            if (entry.is_directory())
                return entry.path().string() + "/VltDb.mdb";
        return "";
    }
    // Reads the output file back with the helper script for the given format, asking for the
    // number, postcode, town, street, status and result-status columns.
    std::vector<std::string> ReadBack(int format, const std::string& path) {
        return OutputLines("python3 " VELTRO_SOURCE_DIR "/scripts/read_output.py " + std::to_string(format) +
                           " " + path + " NR PLZ ORT STRASSE-PF STATUS ESTATUS");
    }

    std::string m_Master;
};

// Runs once for each output format. The message log must report status 1 and the database must
// hold 300 records. The read-back must equal the database columns row by row, and for format 2
// (.dat) only the numbers are compared.
TEST_P(RoadEndToEnd, OutputHoldsWhatTheServiceSaidForEveryRecord) {
    int format = GetParam();
    WriteMaster(format);
    std::string output = PathOf(std::string("ausgabe.") + kExtensions[format]);
    ASSERT_EQ(Job1(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Service(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Job2(output), 0) << ReadFile(PathOf("stderr.txt"));
    EXPECT_EQ(MessageLogStatus(), 1);

    std::string db = Database();
    std::vector<std::string> numbers = QueryRows(db, "SELECT Nr FROM DatenNeu ORDER BY Nr");
    ASSERT_EQ(numbers.size(), 300u);
    if (format == 2) {
        EXPECT_EQ(ReadBack(format, output), numbers);
    } else {
        EXPECT_EQ(ReadBack(format, output),
                  QueryRows(db, "SELECT Nr, Plz, Ort, Str, VerStatDiff, ErgStat FROM DatenNeu ORDER BY Nr"));
    }
    // The service's verdicts are in: no record is left unchecked, some were corrected,
    // and every written record is marked.
    EXPECT_EQ(QueryRows(db, "SELECT count(*) FROM DatenNeu WHERE VerStat = 9 OR exported <> 1"),
              std::vector<std::string>{"0"});
    // At least one DatenNeu row differs from its DatenAlt original in Plz, Ort or Str, so
    // corrections from the service reached the database.
    EXPECT_NE(QueryRows(db, "SELECT count(*) FROM DatenNeu n, DatenAlt a WHERE a.Nr = n.Nr AND "
                            "(a.Plz <> n.Plz OR a.Ort <> n.Ort OR a.Str <> n.Str)"),
              std::vector<std::string>{"0"});
}

// Parameters 0 to 4, one for each entry of kExtensions; the end of the Range is excluded.
INSTANTIATE_TEST_SUITE_P(EveryFormat, RoadEndToEnd, ::testing::Range(0, 5));

// The filter section sets a column order, joins street and house number, and selects address
// status 2. The expected rows are built by SQL from the same database, so the comparison covers
// both the selection and the joined column.
TEST_F(RoadEndToEnd, SelectionAndCombinationsOfTheProjectReachTheFile) {
    WriteMaster(3, "[FilterConfig]\r\nOrder=0:7:8:5:6:15:16:\r\nCheck=1:1:1:1:1:1:1:\r\n"
                   "StrasseHnr=1\r\nNewState=0\r\nVStatus=2:\r\nEStatus=0:1:\r\n\r\n");
    ASSERT_EQ(Job1(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Service(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Job2(PathOf("ausgabe.csv")), 0) << ReadFile(PathOf("stderr.txt"));
    // Only the third entry of the address-status list, "(2) Anschrift korrigiert", with
    // street and house number in one column.
    std::vector<std::string> expected =
        QueryRows(Database(), "SELECT Nr, Plz, Ort, Str || ' ' || Hausnummer, VerStat, ErgStat "
                              "FROM DatenNeu WHERE VerStat = 2 ORDER BY Nr");
    // An empty selection would let the comparison pass without testing anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadBack(3, PathOf("ausgabe.csv")), expected);
}

// Two orders of one day: the result of the first comes in while the second's project is
// open, and goes to the first one's project, which is opened in its place.
TEST_F(RoadEndToEnd, ResultGoesToItsOwnProjectWhenAnotherIsOpen) {
    WriteMaster(3);
    ASSERT_EQ(Job1(), 0) << ReadFile(PathOf("stderr.txt"));
    // The first order's child project, remembered before job 1 runs again and makes a second one.
    std::string first = std::filesystem::path(Database()).parent_path().string();
    ASSERT_EQ(Service(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Job1(), 0) << ReadFile(PathOf("stderr.txt"));
    std::string second;
    // The second child is the one subdirectory other than the first.
    for (const auto& entry : std::filesystem::directory_iterator(m_Master))
        if (entry.is_directory() && entry.path().string() != first)
            second = entry.path().string();
    ASSERT_FALSE(second.empty());
    // The second project is opened, yet afterwards no record of the first is left at VerStat 9,
    // and every record of the second still is.
    ASSERT_EQ(Job2(PathOf("ausgabe.csv"), second + "/Projekt.vlt"), 0) << ReadFile(PathOf("stderr.txt"));
    EXPECT_EQ(QueryRows(first + "/VltDb.mdb", "SELECT count(*) FROM DatenNeu WHERE VerStat = 9"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(QueryRows(second + "/VltDb.mdb", "SELECT count(*) FROM DatenNeu WHERE VerStat <> 9"),
              std::vector<std::string>{"0"});
    // The output holds all 300 records of the first project.
    EXPECT_EQ(ReadBack(3, PathOf("ausgabe.csv")).size(), 300u);
}

TEST_F(RoadEndToEnd, DamagedResultFileChangesNothingAndWritesNothing) {
    WriteMaster(3);
    ASSERT_EQ(Job1(), 0) << ReadFile(PathOf("stderr.txt"));
    ASSERT_EQ(Service(), 0) << ReadFile(PathOf("stderr.txt"));
    std::string packed = ReadFile(PathOf("ergebnis.dat"));
    ASSERT_GT(packed.size(), 200u);
    // Flipping bits in one byte in the middle of the result file damages it. Job 2 must then exit
    // with 255, report -1 in the message log, write no output file and leave every record
    // unchecked.
    packed[packed.size() / 2] ^= 0x5A;
    WriteFile(PathOf("ergebnis.dat"), packed);
    EXPECT_EQ(Job2(PathOf("ausgabe.csv")), 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("ausgabe.csv")));
    EXPECT_EQ(QueryRows(Database(), "SELECT count(*) FROM DatenNeu WHERE VerStat <> 9"),
              std::vector<std::string>{"0"});
}

#endif
