// Writing the output file in every format, read back by readers that share no code with
// the writers (Python's csv module, dbfdump, the sqlite3 shell, a few lines of Python for
// dBase II and fixed-width lines), and the marking of the written records.
#include "OutputWriter.h"
#include "ExportMarks.h"
#include "FilterColumns.h"
#include "OutputSource.h"
#include "OutputTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

class CTestOutputProject : public COutputProject {
public:
    CTestOutputProject(CPkDbDatabase& db, CProjectConfig& config, const CStatusTexts& texts)
        : m_Db(db), m_Config(config), m_Source(db, &config, texts) {}
    COutputFilterSource& OutputRecords() override { return m_Source; }
    CProjectConfig& OutputConfig() override { return m_Config; }
    CPkDbDatabase& OutputDatabase() override { return m_Db; }
    bool MarkWritten(const std::vector<long>& numbers) override { return MarkExported(m_Db, numbers); }

    CPkDbDatabase& m_Db;
    CProjectConfig& m_Config;
    COutputSource m_Source;
};

// The standard output of a shell command.
std::string RunShell(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "cannot run " + command;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string Python(const std::string& script, const std::string& path, const std::string& argument = "") {
    std::string file = path + ".py";
    std::ofstream(file) << script;
    return RunShell("PYTHONIOENCODING=utf-8 python3 '" + file + "' '" + path + "' '" + argument + "'");
}

// Rows as "a|b|c" lines, decoded from code page 1252.
const char* const kCsvReader = R"(import csv, sys
with open(sys.argv[1], encoding='cp1252', newline='') as f:
    for row in csv.reader(f, delimiter=';', quotechar='"', escapechar='\\', doublequote=False):
        print('|'.join(row))
)";

// dBase II: a 521-byte header, 16-byte field descriptors ending in 0x0D, records in code page 850.
const char* const kDbase2Reader = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
count, length = struct.unpack_from('<H', data, 1)[0], struct.unpack_from('<H', data, 6)[0]
fields, at = [], 8
while data[at] != 0x0D:
    fields.append((data[at:at + 11].split(b'\0')[0].decode(), data[at + 12]))
    at += 16
print('version %d, %d records of %d bytes, %d bytes before them' % (data[0], count, length, 521))
print('|'.join('%s:%d' % f for f in fields))
for r in range(count):
    record, pos, values = data[521 + r * length:521 + (r + 1) * length], 1, []
    for name, width in fields:
        values.append(record[pos:pos + width].decode('cp850').rstrip())
        pos += width
    print('|'.join(values))
)";

// Fixed-width lines cut at the widths given after the path.
const char* const kFixedReader = R"(import sys
widths = [int(w) for w in sys.argv[2].split(',')]
for line in open(sys.argv[1], 'rb').read().decode('cp1252').split('\r\n')[:-1]:
    pos, values = 0, []
    for w in widths:
        values.append(line[pos:pos + w].rstrip())
        pos += w
    print('|'.join(values))
)";

// dbfdump's records as "a|b|c" lines (values without their filling blanks, code page 850
// turned into UTF-8), after its field list.
std::string DbfDump(const std::string& path) {
    std::istringstream in(RunShell("dbfdump -h -m '" + path + "' | iconv -f CP850 -t UTF-8"));
    std::string out, record;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Field ", 0) == 0) {
            out += line + "\n";
        } else if (line.empty() && !record.empty()) {
            out += record.substr(1) + "\n";
            record.clear();
        } else if (line.rfind("Record: ", 0) != 0 && line.find(": ") != std::string::npos) {
            std::string value = line.substr(line.find(": ") + 2);
            value.erase(value.find_last_not_of(' ') + 1);
            record += "|" + value;
        }
    }
    return out;
}

} // namespace

class OutputWriter : public COutputProjectTest {
protected:
    void SetUp() override {
        COutputProjectTest::SetUp();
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

const char* const kRows = "1|M\xC3\xBCller; S\xC3\xB6hne|Anna|20095|Hamburg|10|0\n"
                          "2|Kurz \"Jr\"|Jan|10115|Berlin|20|1\n"
                          "3|Back\\slash|Eva|80331|M\xC3\xBCnchen|52|0\n";

TEST_F(OutputWriter, DelimitedTextHasTheOutputNamesAndTheCodes) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.csv")));
    EXPECT_EQ(std::string("NR|NAME|VORNAME|PLZ|ORT|STATUS|ESTATUS\n") + kRows,
              Python(kCsvReader, PathOf("aus.csv")));
    EXPECT_EQ("1=1 2=1 3=1 ", ExportedMarks());
    EXPECT_EQ(3, m_nRows);
}

TEST_F(OutputWriter, DbaseThreeFieldsAreAsLongAsTheLongestValue) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf")));
    EXPECT_EQ(std::string("Field 0: Type=C/String, Title=`NR', Width=1, Decimals=0\n"
                          "Field 1: Type=C/String, Title=`NAME', Width=13, Decimals=0\n"
                          "Field 2: Type=C/String, Title=`VORNAME', Width=4, Decimals=0\n"
                          "Field 3: Type=C/String, Title=`PLZ', Width=5, Decimals=0\n"
                          "Field 4: Type=C/String, Title=`ORT', Width=7, Decimals=0\n"
                          "Field 5: Type=C/String, Title=`STATUS', Width=2, Decimals=0\n"
                          "Field 6: Type=C/String, Title=`ESTATUS', Width=1, Decimals=0\n") +
                  kRows,
              DbfDump(PathOf("aus.dbf")));
    EXPECT_EQ("1=1 2=1 3=1 ", ExportedMarks());
}

TEST_F(OutputWriter, DbaseTwoHasItsShortHeader) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf"), 0));
    EXPECT_EQ(std::string("version 2, 3 records of 34 bytes, 521 bytes before them\n"
                          "NR:1|NAME:13|VORNAME:4|PLZ:5|ORT:7|STATUS:2|ESTATUS:1\n") +
                  kRows,
              Python(kDbase2Reader, PathOf("aus.dbf")));
}

TEST_F(OutputWriter, FixedWidthLinesCutNothing) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dat")));
    EXPECT_EQ(kRows, Python(kFixedReader, PathOf("aus.dat"), "1,13,4,5,7,2,1"));
    EXPECT_EQ(3 * (33 + 2), static_cast<long>(ReadFile(PathOf("aus.dat")).size()));
}

TEST_F(OutputWriter, DatabaseTableInAnSqliteFile) {
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.mdb")));
    EXPECT_EQ(
        std::string("NR|NAME|VORNAME|PLZ|ORT|STATUS|ESTATUS\n") + kRows,
        RunShell("sqlite3 -header '" + PathOf("aus.mdb") + "' 'SELECT * FROM Ergebnis ORDER BY rowid'"));
    // A second output replaces the table.
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.mdb")));
    EXPECT_EQ("3\n", RunShell("sqlite3 '" + PathOf("aus.mdb") + "' 'SELECT count(*) FROM Ergebnis'"));
}

TEST_F(OutputWriter, StoredWriterSettingsAndFormatAreUsed) {
    ShowColumns({colName, colPlz});
    m_pConfig->SetValue("OutputFilter", "columns", 2);
    m_pConfig->SetValue("OutputFilter", "column0_type", "C");
    m_pConfig->SetValue("OutputFilter", "column0_len", 3);
    m_pConfig->SetValue("OutputFilter", "column0_name", "N");
    m_pConfig->SetValue("OutputFilter", "column1_type", "N");
    m_pConfig->SetValue("OutputFilter", "column1_len", 6);
    m_pConfig->SetValue("OutputFilter", "column1_name", "P");
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.txt"), 1));
    std::filesystem::rename(PathOf("aus.txt"), PathOf("gelesen.dbf")); // the reader wants the extension
    EXPECT_EQ("Field 0: Type=C/String, Title=`N', Width=3, Decimals=0\n"
              "Field 1: Type=N/Integer, Title=`P', Width=6, Decimals=0\n"
              "M\xC3\xBCl| 20095\nKur| 10115\nBac| 80331\n",
              DbfDump(PathOf("gelesen.dbf")));
    // The delimited writer keeps its switches but takes the columns of the source.
    m_pConfig->DeleteSection("OutputFilter");
    m_pConfig->SetValue("OutputFilter", "delimiter", ',');
    m_pConfig->SetValue("OutputFilter", "header", 0);
    ASSERT_EQ(COutputWriter::written, Write(PathOf("aus.dbf"), 3));
    EXPECT_EQ("M\xFCller; S\xF6hne,20095\r\nKurz \\\"Jr\\\",10115\r\nBack\\\\slash,80331\r\n",
              ReadFile(PathOf("aus.dbf")));
}

TEST_F(OutputWriter, WithExportOnASecondOutputHoldsOnlyNewRecords) {
    SetFilter("Export", 1);
    ShowColumns({colNr});
    ASSERT_EQ(COutputWriter::written, Write(PathOf("a.csv")));
    AddRows({Row(4, "Neu")});
    ASSERT_EQ(COutputWriter::written, Write(PathOf("b.csv")));
    EXPECT_EQ("NR\n4\n", Python(kCsvReader, PathOf("b.csv")));
    EXPECT_EQ("1=1 2=1 3=1 4=1 ", ExportedMarks());
    ASSERT_TRUE(ResetExportMarks(m_Db));
    ASSERT_EQ(COutputWriter::written, Write(PathOf("c.csv")));
    EXPECT_EQ("NR\n1\n2\n3\n4\n", Python(kCsvReader, PathOf("c.csv")));
}

TEST_F(OutputWriter, AnEmptyResultStillWritesTheHeaderAndMarksNothing) {
    SetFilter("NStatus", "");
    ASSERT_EQ(COutputWriter::written, Write(PathOf("leer.csv")));
    EXPECT_EQ("NR;NAME;VORNAME;PLZ;ORT;STATUS;ESTATUS\r\n", ReadFile(PathOf("leer.csv")));
    ASSERT_EQ(COutputWriter::written, Write(PathOf("leer.dbf")));
    EXPECT_EQ("version 2, 0 records of 8 bytes, 521 bytes before them\n"
              "NR:1|NAME:1|VORNAME:1|PLZ:1|ORT:1|STATUS:1|ESTATUS:1\n",
              (Write(PathOf("leer2.dbf"), 0), Python(kDbase2Reader, PathOf("leer2.dbf"))));
    EXPECT_EQ(0, m_nRows);
    EXPECT_EQ("1=0 2=0 3=0 ", ExportedMarks());
}

TEST_F(OutputWriter, AFileThatCannotBeCreatedMarksNothing) {
    std::string path = PathOf("fehlt/aus.csv");
    EXPECT_EQ(COutputWriter::failed, Write(path));
    EXPECT_TRUE(Logged("E:2027 Die Datei '" + path + "' kann nicht angelegt werden!"));
    EXPECT_EQ(COutputWriter::failed, Write(PathOf("fehlt/aus.mdb")));
    EXPECT_TRUE(Logged("E:2027 Die Datei '" + PathOf("fehlt/aus.mdb")));
    EXPECT_EQ("1=0 2=0 3=0 ", ExportedMarks());
}

TEST_F(OutputWriter, AnExistingFileIsReplacedAfterAsking) {
    WriteFile(PathOf("aus.csv"), "alt");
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
    EXPECT_EQ("alt", ReadFile(PathOf("aus.dbf")));
    EXPECT_TRUE(Logged("E:2042 Die Datei '" + PathOf("aus.dbf") + "' kann nicht vollst\xC3\xA4ndig"));
    CPkDbRecordset marked;
    marked.Open(m_Db, "SELECT count(*) FROM DatenNeu WHERE exported <> 0");
    EXPECT_EQ(0, marked.GetField(0).AsLong());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(0, std::count_if(left.begin(), left.end(),
                               [](const std::string& n) { return n.find(".tmp") != n.npos; }));
}

TEST_F(OutputWriter, ARefusedSelectionWritesNothing) {
    m_Db.DropTable("DatenAlt");
    EXPECT_EQ(COutputWriter::failed, Write(PathOf("aus.csv")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("aus.csv")));
    EXPECT_TRUE(Logged("E:2040"));
}
