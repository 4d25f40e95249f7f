// Generated German address files read completely in every format; the formats hold the
// same records, so each reader is checked against the others record by record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PkReaderTestUtil.h"

namespace {

// The record count passed to the generator and expected back from every reader.
const int kRecords = 3000;
// The column widths of the fixed-width format, in column order; they add up to 310 bytes.
const int kWidths[13] = {8, 16, 24, 32, 60, 36, 8, 10, 8, 32, 10, 20, 46};

class PkGeneratedFiles : public ::testing::Test {
protected:
    // Skips every test when SharedTool yields no generator path or python3 is not on the PATH.
    void SetUp() override {
        m_Generator = SharedTool("genaddr.py");
        if (m_Generator.empty() || std::system("command -v python3 >/dev/null") != 0)
            GTEST_SKIP() << "the address generator (shared/tools/genaddr.py) is not available";
    }
    std::string Generate(const std::string& name, const std::string& options) {
        std::string path = m_Dir / name;
        // Semicolons, quotes and backslashes are mixed into a share of the values at the given
        // rates, exercising the three characters the delimited reader is built with.
        std::string cmd = "python3 '" + m_Generator + "' --records " + std::to_string(kRecords) +
                          " --semicolon-rate 0.05 --quote-rate 0.02 --backslash-rate 0.02 " + options +
                          " --out '" + path + "'";
        // EXPECT rather than ASSERT, so a failed generator still returns the path and the later
        // checks then fail on the missing or partial file.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path;
    }
    static void SetWidths(CPkInputFilterTextFix& r) {
        // 312 is two bytes more than the 310 the widths add up to, so each record carries two
        // bytes that no column reads.
        r.RecordLen(312);
        r.NumCols(13);
        for (int i = 0; i < 13; ++i)
            r.ColLen(i, kWidths[i]);
    }
    // A value as the fixed-width file holds it: line breaks blank, cut to the width.
    static std::string AsFixed(std::string value, int col) {
        for (char& c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
        // For example, "Bonn  " at width 8 becomes "Bonn"; for an all-blank value find_last_not_of
        // returns npos, npos + 1 wraps to 0, and the value becomes empty. Leading blanks stay, as
        // the fixed reader keeps them.
        value = value.substr(0, kWidths[col]);
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        return value;
    }
    std::string m_Generator;
    CPkTestTempDir m_Dir;
};

} // namespace

TEST_F(PkGeneratedFiles, DelimitedAndFixedWidthFilesHoldTheSameRecords) {
    CPkInputFilterTextVar csv(';', '"', '\\');
    csv.SetFirstRowHasNames(true);
    csv.Init(Generate("a.csv", "--format csv --header").c_str());
    EXPECT_EQ(csv.NumRows(), kRecords);
    EXPECT_EQ(csv.NumCols(), 13);
    EXPECT_EQ(ColNameOf(csv, 5), "Straße"_cp);
    Rows rows = ReadRows(csv);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(rows[0][0], "100003");
    EXPECT_EQ(rows[0][5], "Parkstraße"_cp);
    EXPECT_EQ(rows[0][9], "Koblenz");

    CPkInputFilterTextFix fixed;
    SetWidths(fixed);
    fixed.Init(Generate("a.txt", "--format fixed").c_str());
    EXPECT_EQ(fixed.NumRows(), kRecords);
    Rows fixedRows = ReadRows(fixed);
    ASSERT_EQ(fixedRows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 13; ++c)
            ASSERT_EQ(fixedRows[i][c], AsFixed(rows[i][c], c)) << "record " << i << " column " << c;
    // Jumps to the first, middle and last record in both readers and compares column 0, checking
    // AbsoluteRow apart from sequential reading.
    for (long row : {0L, kRecords / 2L, kRecords - 1L}) {
        ASSERT_TRUE(csv.AbsoluteRow(row));
        ASSERT_TRUE(fixed.AbsoluteRow(row));
        EXPECT_EQ(ValueOf(csv, 0), ValueOf(fixed, 0));
    }
}

TEST_F(PkGeneratedFiles, DbaseAndDosFixedWidthFilesHoldTheSameRecords) {
    CPkInputFilterDbase34 dbf;
    dbf.Init(Generate("a.dbf", "--format dbf").c_str());
    EXPECT_EQ(dbf.NumRows(), kRecords);
    // The dBase column name differs from the CSV header's "Straße".
    EXPECT_EQ(ColNameOf(dbf, 5), "STRASSE");
    CPkInputFilterTextFix fixed;
    SetWidths(fixed);
    // The character set is forced before Init, so the cp850 file is read as ascii.
    fixed.CharSet(CPkFile::ascii);
    fixed.Init(Generate("dos.txt", "--format fixed --encoding cp850").c_str());
    Rows dbfRows = ReadRows(dbf), fixedRows = ReadRows(fixed);
    ASSERT_EQ(dbfRows.size(), static_cast<size_t>(kRecords));
    ASSERT_EQ(fixedRows.size(), dbfRows.size());
    for (size_t i = 0; i < dbfRows.size(); ++i)
        for (int c = 0; c < 13; ++c) {
            std::string expected = fixedRows[i][c];
            // Unlike the fixed-width reader, the dBase reader drops leading blanks, so they are
            // stripped from the fixed value before comparing.
            expected.erase(0, expected.find_first_not_of(' '));
            ASSERT_EQ(dbfRows[i][c], expected) << "record " << i << " column " << c;
        }
    EXPECT_EQ(dbfRows[0][5], "Parkstraße"_cp) << "converted from the DOS code page";
}
