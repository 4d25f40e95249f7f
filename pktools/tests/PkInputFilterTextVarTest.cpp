// Reading delimited text files record by record.
#include <gtest/gtest.h>

#include "PkReaderTestUtil.h"

namespace {

// Open resets the row count to 0 before Init, so every call counts its own file. Otherwise a count
// kept from an earlier Open or from a config would be used, as
// StoredRecordCountSkipsCountingButNotTheNames shows.
class PkTextVar : public ::testing::Test {
protected:
    // A reader with ';', the apostrophe as encloser and '\' over a file holding bytes.
    CPkInputFilterTextVar& Open(const std::string& bytes, bool names = false, int skip = 0) {
        CPkTestTempDir::WriteBytes(m_Name, bytes);
        m_Reader.SetNumRows(0);
        m_Reader.SetFirstRowHasNames(names);
        // Skipped lines come after the header line, when there is one, and before the data.
        m_Reader.Skip(skip);
        m_Reader.Init(m_Name.c_str());
        return m_Reader;
    }
    CHookScope m_Hooks;
    CPkTestTempDir m_Dir;
    std::string m_Name = m_Dir / "in.txt";
    CPkInputFilterTextVar m_Reader{';', '\'', '\\'};
};

} // namespace

TEST_F(PkTextVar, LineEndsAreRemovedAndColumnsAreGuessed) {
    // The last line has no line end and still counts, which gives three rows.
    auto& r = Open("a;b;c\r\nd;e;f\nlast;x;y");
    EXPECT_EQ(r.NumCols(), 3);
    EXPECT_EQ(r.NumRows(), 3);
    EXPECT_EQ(ReadRows(r), (Rows{{"a", "b", "c"}, {"d", "e", "f"}, {"last", "x", "y"}}));
    EXPECT_TRUE(r.EmptyRow()) << "past the end";
    EXPECT_EQ(ValueOf(r, 0), "") << "values are empty after the end";
}

TEST_F(PkTextVar, ColumnGuessIsTheRoundedAverageOfTheFirstRecords) {
    // Records of 2 and 3 fields average 2.5, which rounds to 3; records of 1, 2 and 2 fields
    // average 1.67, which rounds to 2.
    EXPECT_EQ(Open("a;b\na;b;c\n").NumCols(), 3) << "2.5 rounds up";
    EXPECT_EQ(Open("a\na;b\na;b\n").NumCols(), 2);
}

TEST_F(PkTextVar, BackslashBeforeLineEnds) {
    // A backslash before CR LF stays and the record ends there. A backslash directly before a lone
    // LF escapes it into the field, which gives 'c' and "d\ne".
    auto& r = Open("a;b\\\r\nc;d\\\ne\nf;g\n");
    EXPECT_EQ(ReadRows(r, 2), (Rows{{"a", "b\\"}, {"c", "d\ne"}, {"f", "g"}}));
}

TEST_F(PkTextVar, EnclosedLineBreakStaysInTheField) {
    auto& r = Open("1;'Haupt\r\nstr. 5';2\r\n3;4;5\r\n");
    EXPECT_EQ(ReadRows(r, 3), (Rows{{"1", "Haupt\r\nstr. 5", "2"}, {"3", "4", "5"}}));
}

TEST_F(PkTextVar, EmptyLineEndsTheDataExceptAmongSkippedLines) {
    // The empty line after 'a;1' ends the data, so 'b;2' is never read. With a header and two
    // skipped lines, the empty line is one of the skipped ones and the data goes on.
    EXPECT_EQ(ReadRows(Open("a;1\n\nb;2\n"), 2), (Rows{{"a", "1"}}));
    EXPECT_EQ(ReadRows(Open("head\n\nskipped\na;1\nb;2\n", true, 2), 2), (Rows{{"a", "1"}, {"b", "2"}}));
}

TEST_F(PkTextVar, HeaderAndSkipPutTheDataOnTheFourthLine) {
    auto& r = Open("Name;Ort\nskip 1\nskip 2\nMeier;Bonn\nKrause;Jena\n", true, 2);
    EXPECT_EQ(ColNameOf(r, 0), "Name");
    EXPECT_EQ(ColNameOf(r, 1), "Ort");
    ASSERT_TRUE(r.AbsoluteRow(0));
    EXPECT_EQ(ValueOf(r, 0), "Meier");
    ASSERT_TRUE(r.AbsoluteRow(1));
    EXPECT_EQ(ValueOf(r, 0), "Krause");
    // Going from row 1 back to row 0 reads from the start again.
    ASSERT_TRUE(r.AbsoluteRow(0)) << "going back restarts";
    EXPECT_EQ(ValueOf(r, 1), "Bonn");
    EXPECT_FALSE(r.AbsoluteRow(2));
    EXPECT_FALSE(r.AbsoluteRow(-1));
}

TEST_F(PkTextVar, HeaderRowIsCountedButNotARow) {
    std::string text = "h\n";
    for (int i = 0; i < 9; ++i)
        text += "r\n";
    auto& r = Open(text, true);
    // Nine data lines follow the header: that is 9 rows with names and 10 once the header counts
    // as data.
    EXPECT_EQ(r.NumRows(), 9);
    r.SetFirstRowHasNames(false);
    EXPECT_EQ(r.NumRows(), 10);
    EXPECT_EQ(ColNameOf(r, 0), "Feld 1");
    EXPECT_EQ(Open("", true).NumRows(), 0) << "never negative";
}

TEST_F(PkTextVar, UnterminatedQuoteEndsTheDataWhenNotReported) {
    auto& r = Open("a;1\nb;'2\nc;3\n");
    Rows rows = ReadRows(r, 2);
    EXPECT_EQ(rows, (Rows{{"a", "1"}}));
    EXPECT_TRUE(r.EndedAtFaultyRecord());
    EXPECT_NE(std::string(r.StopMessage()).find("Zeile Nr. 2"), std::string::npos) << r.StopMessage();
    // Opening another, well-formed file clears the flag on the same reader.
    ReadRows(Open("a;1\nb;2\n"), 2);
    EXPECT_FALSE(r.EndedAtFaultyRecord());
}

TEST_F(PkTextVar, HugeLinesAreCutIntoRecordsOfTenChunks) {
    // Exactly ten records long: the line end behind the last piece is no empty line.
    std::string line(100 * 1024, 'x');
    // The 100 * 1024 bytes make 100 chunks, cut into 10 records of 10240 bytes; with 'a;b' and
    // 'c;d' that is 12 rows. With 'yz' added, an eleventh piece holds it, which gives 13 rows.
    Rows rows = ReadRows(Open("a;b\n" + line + "\nc;d\n"), 2);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rows[1][0].size(), 10240u);
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"c", "d"}));
    rows = ReadRows(Open("a;b\n" + line + "yz\nc;d\n"), 2);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[11][0], "yz");
}

TEST_F(PkTextVar, NulByteJoinsTheLineWithTheNextOne) {
    // The NUL after 'c' drops the rest of its line ('d;e') and joins 'c' with the next line, which
    // gives 'cf' and 'g'.
    std::string nul("a;b\nc", 5);
    nul += std::string("\0d", 2) + ";e\nf;g\nh;i\n";
    EXPECT_EQ(ReadRows(Open(nul), 2), (Rows{{"a", "b"}, {"cf", "g"}, {"h", "i"}}));
}

TEST_F(PkTextVar, DosFilesAreTranslated) {
    // These are bytes in the DOS code page; CharSet(ascii) makes the reader translate them.
    CPkTestTempDir::WriteBytes(m_Name, "M\x81ller;Stra\xE1"
                                       "e\n");
    m_Reader.CharSet(CPkFile::ascii);
    m_Reader.Init(m_Name.c_str());
    EXPECT_EQ(ReadRows(m_Reader), (Rows{{"Müller"_cp, "Straße"_cp}}));
}

TEST_F(PkTextVar, CacheServesGoingBackAndMatchesReadingWithoutIt) {
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += std::to_string(i) + ";'v\r\n" + std::to_string(i) + "'\r\n";
    auto& r = Open(text);
    Rows cached = ReadRows(r, 2);
    ASSERT_EQ(cached.size(), 1500u);
    for (long row : {1499L, 10L, 999L, 1000L, 0L, 1200L}) {
        ASSERT_TRUE(r.AbsoluteRow(row)) << row;
        EXPECT_EQ(ValueOf(r, 0), std::to_string(row));
        EXPECT_EQ(ValueOf(r, 1), "v\r\n" + std::to_string(row));
    }
    // Without the cache, a fresh read must give the same rows as the cached one.
    r.NoCache(true);
    EXPECT_EQ(ReadRows(r, 2), cached);
}

TEST_F(PkTextVar, SettingsAreStoredAndReadBack) {
    auto& r = Open("x;y;z\n1;2;3\n", true, 0);
    r.Delimiter('\t');
    r.Encloser(0);
    r.CharSet(CPkFile::ascii);
    CPkConfigFile cfg;
    r.WriteConfig(cfg, "InputFilter");
    CPkInputFilterTextVar back(';', '"', '\\');
    back.ReadConfig(cfg, "InputFilter");
    EXPECT_EQ(back.Delimiter(), '\t');
    EXPECT_EQ(back.Encloser(), 0);
    EXPECT_EQ(back.Escape(), '\\');
    EXPECT_EQ(back.NumCols(), 3);
    EXPECT_TRUE(back.GetFirstRowHasNames());
    // The file has a header and one data line. The stored count includes the header, so with names
    // on, 2 - 1 = 1.
    EXPECT_EQ(back.NumRows(), 1) << "the stored count includes the header";
    EXPECT_EQ(back.CharSet(), CPkFile::ascii);

    CPkConfigFile empty;
    CPkInputFilterTextVar defaults(',', 0, '/');
    // An empty section yields fixed defaults, not the constructor's ',', 0 and '/'.
    defaults.ReadConfig(empty, "InputFilter");
    EXPECT_EQ(defaults.Delimiter(), ';');
    EXPECT_EQ(defaults.Encloser(), '"');
    EXPECT_EQ(defaults.Escape(), '\\');
    EXPECT_EQ(defaults.NumCols(), 1);
}

TEST_F(PkTextVar, StoredRecordCountSkipsCountingButNotTheNames) {
    CPkTestTempDir::WriteBytes(m_Name, "Name;Ort\na;b\n");
    CPkConfigFile cfg;
    cfg.SetValue("F", "recordcount", 7);
    cfg.SetValue("F", "columns", 2);
    cfg.SetValue("F", "firstRowHasNames", 1);
    m_Reader.ReadConfig(cfg, "F");
    m_Reader.Init(m_Name.c_str());
    // The stored 7 includes the header line, which leaves 6. The names are still read from the
    // file's first line.
    EXPECT_EQ(m_Reader.NumRows(), 6);
    EXPECT_EQ(ColNameOf(m_Reader, 1), "Ort");
    m_Reader.Skip(2);
    // Skipping two more lines of a known count leaves 6 - 2 = 4.
    EXPECT_EQ(m_Reader.NumRows(), 4) << "a new skip adjusts a known count";
}

TEST_F(PkTextVar, DescriptionLines) {
    auto& r = Open("a;b\n");
    std::vector<std::string> lines;
    CPkString line;
    // The lines end at the first empty one.
    for (r.StartDescription(line); !line.IsEmpty(); r.NextDescription(line))
        lines.push_back(static_cast<const char*>(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"Zeichensatz ansi", "Text variabel", "Escape: \\ (0x5c)",
                                               "Delimiter: ; (0x3b)", "Encloser: ' (0x27)", "Spalten: 2"}));
}

TEST_F(PkTextVar, CopyFromTakesTheLayoutOfAnotherDelimitedReader) {
    auto& r = Open("a|b|c\n");
    CPkInputFilterTextVar other('|', 0, '#');
    other.NumCols(3);
    // The file was opened with ';', but after CopyFrom it splits on '|' into three columns.
    r.CopyFrom(&other);
    EXPECT_EQ(r.Delimiter(), '|');
    EXPECT_EQ(r.Encloser(), 0);
    EXPECT_EQ(r.Escape(), '#');
    EXPECT_EQ(r.NumCols(), 3);
    EXPECT_EQ(ReadRows(r), (Rows{{"a", "b", "c"}}));
}
