// Writing the output file in every format, read back by readers that share no code with
// the writers (scripts/read_output.py and the sqlite3 shell), and the marking of the
// written records.
#include "OutputWriter.h"
#include "ExportMarks.h"
#include "FilterColumns.h"
#include "OutputSource.h"
#include "OutputTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// Sends the writer to a real COutputSource over the fixture database and marks through
// MarkExported, so selection, writing and marking all run as the program runs them.
class CTestOutputProject : public COutputProject {
public:
    CTestOutputProject(CPkDbDatabase& db, CProjectConfig& config, const CStatusTexts& texts)
        : m_Db(db), m_Config(config), m_Source(db, &config, texts) {}
    COutputFilterSource& OutputRecords() override { return m_Source; }
    CProjectConfig& OutputConfig() override { return m_Config; }
    CPkDbDatabase& OutputDatabase() override { return m_Db; }
    bool MarkWritten(const CWrittenRecords& records) override { return MarkExported(m_Db, records); }

    CPkDbDatabase& m_Db;
    CProjectConfig& m_Config;
    COutputSource m_Source;
};

// The standard output of a shell command.
std::string RunShell(const std::string& command) {
    std::string out;
    // stderr is merged into the result, so a reader's error shows up in the compared text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "cannot run " + command;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // The exit status is dropped; a failing command is seen only through its output.
    pclose(pipe);
    return out;
}

// The records of an output file as "a|b|c" lines in UTF-8, read by the project's own
// reader script (Python's csv module, dbfdump, a few lines of Python for dBase II and
// fixed-width lines, sqlite3), which shares no code with the writers.
std::string ReadOutput(int format, const std::string& path, const std::string& options = "") {
    // format is the writer's FileFormat number; the path goes in single quotes, the options
    // unquoted.
    return RunShell("python3 " VELTRO_SOURCE_DIR "/scripts/read_output.py " + std::to_string(format) + " '" +
                    path + "' " + options);
}

} // namespace

class OutputWriter : public COutputProjectTest {
protected:
    void SetUp() override {
        COutputProjectTest::SetUp();
        // The names hold a semicolon, double quotes and a backslash to exercise quoting in each
        // format.
        AddRows({{1, "M\xFCller; S\xF6hne", "", "Anna", "", "20095", "Hamburg", "", "", 1, 0, 10},
                 {2, "Kurz \"Jr\"", "", "Jan", "", "10115", "Berlin", "", "", 2, 1, 20},
                 {3, "Back\\slash", "", "Eva", "", "80331", "M\xFCnchen", "", "", 5, 0, 52}});
        ShowColumns({colNr, colName, colVorname, colPlz, colOrt, colVerStat, colErgStat});
        m_pProject = std::make_unique<CTestOutputProject>(m_Db, *m_pConfig, m_Texts);
    }
    void TearDown() override {
        m_pProject.reset();
        COutputProjectTest::TearDown();
    }
    // -1 keeps whatever FileFormat the project file holds; LoadSettings runs after the format is
    // stored so the writer picks it up, and RowsWritten is kept for later checks.
    COutputWriter::result Write(const std::string& path, int format = -1) {
        COutputWriter writer(*m_pProject);
        if (format >= 0)
            m_pConfig->SetValue("OutputStructure", "FileFormat", format);
        writer.LoadSettings();
        writer.SetFileName(path.c_str());
        COutputWriter::result result = writer.Write();
        m_nRows = writer.RowsWritten();
        return result;
    }

    std::unique_ptr<CTestOutputProject> m_pProject;
    long m_nRows = 0;
};

// The records in UTF-8 as the readers print them; the last two columns hold the codes, not texts.
const char* const kRows = "1|M\xC3\xBCller; S\xC3\xB6hne|Anna|20095|Hamburg|10|0\n"
                          "2|Kurz \"Jr\"|Jan|10115|Berlin|20|1\n"
                          "3|Back\\slash|Eva|80331|M\xC3\xBCnchen|52|0\n";

TEST_F(OutputWriter, DelimitedTextHasTheOutputNamesAndTheCodes) {
    // With no FileFormat stored, the extension decides: .csv gives delimited text, read as format
    // 3.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.csv")));
    EXPECT_EQ(std::string("NR|NAME|VORNAME|PLZ|ORT|STATUS|ESTATUS\n") + kRows,
              ReadOutput(3, PathOf("aus.csv")));
    // A successful write marks every written record.
    EXPECT_EQ("1=1 2=1 3=1 ", ExportedMarks());
    EXPECT_EQ(3, m_nRows);
}

TEST_F(OutputWriter, DbaseThreeFieldsAreAsLongAsTheLongestValue) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf")));
    // NAME's 13 is the longest name in 1252 bytes; a record is 1+13+4+5+7+2+1 = 33 plus the
    // deletion-flag byte, 34, and the header 32 + 7×32 + 1 = 257.
    EXPECT_EQ(std::string("version 3, 3 records of 34 bytes, 257 bytes before them\n"
                          "NR:C:1|NAME:C:13|VORNAME:C:4|PLZ:C:5|ORT:C:7|STATUS:C:2|ESTATUS:C:1\n") +
                  kRows,
              ReadOutput(1, PathOf("aus.dbf"), "--layout"));
    EXPECT_EQ("1=1 2=1 3=1 ", ExportedMarks());
}

TEST_F(OutputWriter, DbaseTwoHasItsShortHeader) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf"), 0));
    // The dBase II header has a fixed size, 521 bytes, whatever the field count, as in the empty
    // result below.
    EXPECT_EQ(std::string("version 2, 3 records of 34 bytes, 521 bytes before them\n"
                          "NR:C:1|NAME:C:13|VORNAME:C:4|PLZ:C:5|ORT:C:7|STATUS:C:2|ESTATUS:C:1\n") +
                  kRows,
              ReadOutput(0, PathOf("aus.dbf"), "--layout"));
}

TEST_F(OutputWriter, FixedWidthLinesCutNothing) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dat")));
    // The widths equal the dBase field lengths, so no value is cut.
    EXPECT_EQ(kRows, ReadOutput(2, PathOf("aus.dat"), "--widths 1,13,4,5,7,2,1"));
    // Each line is 33 bytes of fields plus two line-end bytes, three lines in all.
    EXPECT_EQ(3 * (33 + 2), static_cast<long>(ReadFile(PathOf("aus.dat")).size()));
}

TEST_F(OutputWriter, DatabaseTableInAnSqliteFile) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.mdb")));
    // The records land in table Ergebnis in row order, with the output names as columns.
    EXPECT_EQ(
        std::string("NR|NAME|VORNAME|PLZ|ORT|STATUS|ESTATUS\n") + kRows,
        RunShell("sqlite3 -header '" + PathOf("aus.mdb") + "' 'SELECT * FROM Ergebnis ORDER BY rowid'"));
    // A second output replaces the table.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.mdb")));
    // The count stays 3 rather than 6.
    EXPECT_EQ("3\n", RunShell("sqlite3 '" + PathOf("aus.mdb") + "' 'SELECT count(*) FROM Ergebnis'"));
}

TEST_F(OutputWriter, StoredWriterSettingsAndFormatAreUsed) {
    ShowColumns({colName, colPlz});
    // These settings replace the computed layout: Name cut to 3 characters as N, Plz numeric of
    // width 6 as P.
    m_pConfig->SetValue("OutputFilter", "columns", 2);
    m_pConfig->SetValue("OutputFilter", "column0_type", "C");
    m_pConfig->SetValue("OutputFilter", "column0_len", 3);
    m_pConfig->SetValue("OutputFilter", "column0_name", "N");
    m_pConfig->SetValue("OutputFilter", "column1_type", "N");
    m_pConfig->SetValue("OutputFilter", "column1_len", 6);
    m_pConfig->SetValue("OutputFilter", "column1_name", "P");
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.txt"), 1));
    std::filesystem::rename(PathOf("aus.txt"), PathOf("gelesen.dbf")); // dbfdump wants the extension
    // Record 3+6+1 = 10 bytes, header 32 + 2×32 + 1 = 97; the number is right-aligned in its six
    // places.
    EXPECT_EQ("version 3, 3 records of 10 bytes, 97 bytes before them\nN:C:3|P:N:6\n"
              "M\xC3\xBCl| 20095\nKur| 10115\nBac| 80331\n",
              ReadOutput(1, PathOf("gelesen.dbf"), "--layout"));
    // The delimited writer keeps its switches but takes the columns of the source.
    m_pConfig->DeleteSection("OutputFilter");
    // Comma as delimiter and header 0 drop the header line.
    m_pConfig->SetValue("OutputFilter", "delimiter", ',');
    m_pConfig->SetValue("OutputFilter", "header", 0);
    // A .dbf name with format 3 still yields delimited text, so a stored format overrides the
    // extension.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf"), 3));
    // Read raw: the text stays in 1252 bytes, quotes and backslashes gain a backslash, and lines
    // end in CRLF.
    EXPECT_EQ("M\xFCller; S\xF6hne,20095\r\nKurz \\\"Jr\\\",10115\r\nBack\\\\slash,80331\r\n",
              ReadFile(PathOf("aus.dbf")));
}

TEST_F(OutputWriter, WithExportOnASecondOutputHoldsOnlyNewRecords) {
    SetFilter("Export", 1);
    ShowColumns({colNr});
    ASSERT_EQ(COutputWriter::written, Write(PathOf("a.csv")));
    AddRows({Row(4, "Neu")});
    // With the Export filter the first write marked 1 to 3, so only the newly added Nr 4 remains
    // for the second.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("b.csv")));
    EXPECT_EQ("NR\n4\n", ReadOutput(3, PathOf("b.csv")));
    EXPECT_EQ("1=1 2=1 3=1 4=1 ", ExportedMarks());
    ASSERT_TRUE(ResetExportMarks(m_Db));
    // After the reset every record is unmarked, so the third output holds all four again.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("c.csv")));
    EXPECT_EQ("NR\n1\n2\n3\n4\n", ReadOutput(3, PathOf("c.csv")));
}

// Records written out of number order, and too scattered to be kept as runs, are marked
// through the selection: exactly those written, no others.
TEST_F(OutputWriter, ScatteredRecordsAreMarkedExactlyAsWritten) {
    // Inserts Nr 10 to 9009, 9000 rows; Ort is computed from i by multiplication modulo and
    // zero-padded to five digits, so sorting by Ort scatters the numbers, and ErgStat is 0 for the
    // 4500 even ones.
    m_Db.Execute("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 9009) "
                 "INSERT INTO DatenNeu (Nr, Ort, VerStat, ErgStat, exported, VerStatDiff) "
                 "SELECT i, printf('%05d', (i * 7919) % 10007), 1, i % 2, 0, 10 FROM n");
    // Gives each new Nr a DatenAlt row too, as AddRows does for the fixture rows.
    m_Db.Execute("INSERT INTO DatenAlt (Nr) SELECT Nr FROM DatenNeu WHERE Nr >= 10");
    SetFilter("EStatus", "0:");
    ShowColumns({colNr, colOrt});
    m_pProject->m_Source.SetSortColumn("Ort");
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.csv")));
    // EStatus 0: keeps the 4500 even rows plus fixture rows 1 and 3.
    EXPECT_EQ(4500 + 2, m_nRows); // and rows 1 and 3 of the fixture
    CPkDbRecordset marks;
    marks.Open(m_Db,
               "SELECT sum(exported = 1 AND ErgStat = 0), sum(exported = 0 AND ErgStat = 1) FROM DatenNeu");
    EXPECT_EQ(4502, marks.GetField(0).AsLong());
    // 4500 odd rows plus fixture row 2 have ErgStat 1, and none of them may be marked.
    EXPECT_EQ(4501, marks.GetField(1).AsLong());
    std::istringstream csv(ReadOutput(3, PathOf("aus.csv")));
    std::vector<std::string> towns;
    for (std::string line; std::getline(csv, line);)
        towns.push_back(line.substr(line.find('|') + 1));
    ASSERT_EQ(4503u, towns.size());
    EXPECT_EQ("ORT", towns[0]);
    EXPECT_TRUE(std::is_sorted(towns.begin() + 1, towns.end()));
}

TEST_F(OutputWriter, AnEmptyResultStillWritesTheHeaderAndMarksNothing) {
    // An empty NStatus list selects nothing.
    SetFilter("NStatus", "");
    ASSERT_EQ(COutputWriter::written, Write(PathOf("leer.csv")));
    // The delimited defaults are ; and CRLF.
    EXPECT_EQ("NR;NAME;VORNAME;PLZ;ORT;STATUS;ESTATUS\r\n", ReadFile(PathOf("leer.csv")));
    ASSERT_EQ(COutputWriter::written, Write(PathOf("leer.dbf")));
    EXPECT_EQ("version 2, 0 records of 8 bytes, 521 bytes before them\n"
              "NR:C:1|NAME:C:1|VORNAME:C:1|PLZ:C:1|ORT:C:1|STATUS:C:1|ESTATUS:C:1\n",
              (Write(PathOf("leer2.dbf"), 0), ReadOutput(0, PathOf("leer2.dbf"), "--layout")));
    // m_nRows holds the count of the last write, leer2.dbf.
    EXPECT_EQ(0, m_nRows);
    EXPECT_EQ("1=0 2=0 3=0 ", ExportedMarks());
}

TEST_F(OutputWriter, AFileThatCannotBeCreatedMarksNothing) {
    // The directory fehlt does not exist, so both the text file and the database file fail with
    // E:2027 and nothing is marked.
    std::string path = PathOf("fehlt/aus.csv");
    EXPECT_EQ(COutputWriter::failed, Write(path));
    EXPECT_TRUE(Logged("E:2027 Die Datei '" + path + "' kann nicht angelegt werden!"));
    EXPECT_EQ(COutputWriter::failed, Write(PathOf("fehlt/aus.mdb")));
    EXPECT_TRUE(Logged("E:2027 Die Datei '" + PathOf("fehlt/aus.mdb")));
    EXPECT_EQ("1=0 2=0 3=0 ", ExportedMarks());
}

TEST_F(OutputWriter, AnExistingFileIsReplacedAfterAsking) {
    WriteFile(PathOf("aus.csv"), "alt");
    // In batch mode the replace question is logged as H:1004, and the file is then replaced.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.csv")));
    EXPECT_TRUE(Logged("H:1004 " + PathOf("aus.csv") + " ist bereits vorhanden."));
    EXPECT_NE("alt", ReadFile(PathOf("aus.csv")));
    // A file chosen in the save dialog is replaced unasked.
    COutputWriter writer(*m_pProject);
    writer.SetFileName(PathOf("aus.dat").c_str(), true);
    WriteFile(PathOf("aus.dat"), "alt");
    ASSERT_EQ(COutputWriter::written, writer.Write());
    EXPECT_FALSE(Logged("H:1004 " + PathOf("aus.dat")));
}

TEST_F(OutputWriter, AWriteThatFailsLeavesTheOldFileAndMarksNothing) {
    m_Db.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 65545) "
        "INSERT INTO DatenNeu (Nr, VerStat, ErgStat, exported, VerStatDiff) SELECT i, 1, 0, 0, 10 FROM n");
    m_Db.Execute("INSERT INTO DatenAlt (Nr) SELECT Nr FROM DatenNeu WHERE Nr >= 10");
    ShowColumns({colNr});
    WriteFile(PathOf("aus.dbf"), "alt");
    EXPECT_EQ(COutputWriter::failed, Write(PathOf("aus.dbf"), 0)); // dBase II holds 65535 records
    // A failed write keeps the old file's content.
    EXPECT_EQ("alt", ReadFile(PathOf("aus.dbf")));
    EXPECT_TRUE(Logged("E:2042 Die Datei '" + PathOf("aus.dbf") + "' kann nicht vollst\xC3\xA4ndig"));
    CPkDbRecordset marked;
    marked.Open(m_Db, "SELECT count(*) FROM DatenNeu WHERE exported <> 0");
    EXPECT_EQ(0, marked.GetField(0).AsLong());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir))
        left.push_back(entry.path().filename().string());
    // Nor may a file with .tmp in its name be left in the directory.
    EXPECT_EQ(0, std::count_if(left.begin(), left.end(),
                               [](const std::string& n) { return n.find(".tmp") != n.npos; }));
}

TEST_F(OutputWriter, ARefusedSelectionWritesNothing) {
    // Without DatenAlt the selection fails, and no output file is created at all.
    m_Db.DropTable("DatenAlt");
    EXPECT_EQ(COutputWriter::failed, Write(PathOf("aus.csv")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("aus.csv")));
    EXPECT_TRUE(Logged("E:2040"));
}
