// Fixed-length records, and fixed-width fields in lines of any length.
#include <gtest/gtest.h>

#include "PkReaderTestUtil.h"

namespace {

class PkTextFix : public ::testing::Test {
protected:
    // A reader of record length len and the given widths over a file of the given bytes.
    CPkInputFilterTextFix& Open(const std::string& bytes, int len, std::vector<int> widths,
                                bool names = false) {
        // The fixture's single reader is reconfigured on each call, so a test may open it again
        // with new bytes and settings.
        CPkTestTempDir::WriteBytes(m_Name, bytes);
        m_Reader.RecordLen(len);
        m_Reader.NumCols(static_cast<int>(widths.size()));
        for (size_t i = 0; i < widths.size(); ++i)
            m_Reader.ColLen(static_cast<int>(i), widths[i]);
        m_Reader.SetFirstRowHasNames(names);
        m_Reader.Init(m_Name.c_str());
        return m_Reader;
    }
    // n records of length len whose first bytes tell their number ("r0", "r1", ...).
    static std::string Records(int n, int len) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            std::string record = "r" + std::to_string(i);
            // resize pads the label with blanks to len; a len shorter than the label would cut it.
            record.resize(len, ' ');
            text += record;
        }
        return text;
    }
    CPkTestTempDir m_Dir;
    std::string m_Name = m_Dir / "fix.txt";
    CPkInputFilterTextFix m_Reader;
};

} // namespace

TEST_F(PkTextFix, RecordCountFollowsTheFileSize) {
    // 10 records of 100 bytes make 1000 bytes, so there are 10 rows.
    auto& r = Open(Records(10, 100), 100, {10});
    EXPECT_EQ(r.NumRows(), 10);
    // Turning the header on after Init takes effect at once: 9 rows, with row 0 starting at byte
    // 100.
    r.SetFirstRowHasNames(true);
    EXPECT_EQ(r.NumRows(), 9);
    ASSERT_TRUE(r.AbsoluteRow(0));
    EXPECT_EQ(ValueOf(r, 0), "r1") << "row 0 is bytes 100 to 199";
    // Valid rows now run from 0 to 8.
    EXPECT_FALSE(r.AbsoluteRow(9));
    EXPECT_FALSE(r.AbsoluteRow(-1));
    EXPECT_EQ(Open(Records(1, 100), 100, {10}, true).NumRows(), 1) << "a single record stays with a header";
}

TEST_F(PkTextFix, TruncatedLastRecordIsNeverDelivered) {
    // 1050 bytes divided by 100 give 10 records; the 50 'z' bytes form none.
    auto& r = Open(Records(10, 100) + std::string(50, 'z'), 100, {10});
    EXPECT_EQ(r.NumRows(), 10);
    Rows rows = ReadRows(r);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.back()[0], "r9");
    EXPECT_EQ(ValueOf(r, 0), "") << "no record after the end";
}

TEST_F(PkTextFix, ValuesKeepLeadingBlanksAndLoseTrailingOnes) {
    // The 17-byte record has 10 bytes for column 0, 5 for column 1 ("  Ab ") and a two-byte line
    // break that no column covers.
    auto& r = Open("0123456789  Ab \r\n", 17, {10, 5});
    ASSERT_TRUE(r.FirstRow());
    EXPECT_EQ(ValueOf(r, 1), "  Ab");
    EXPECT_EQ(ValueOf(r, -1), "  Ab");
    EXPECT_EQ(ValueOf(r, 0), "0123456789");
    EXPECT_EQ(ValueOf(r, 2), "");
    // ColOffset is the sum of the preceding widths; an index past the last column gives -1.
    EXPECT_EQ(r.ColOffset(1), 10);
    EXPECT_EQ(r.ColOffset(2), -1);
}

TEST_F(PkTextFix, ColumnsBeyondTheRecordLengthAreEmpty) {
    // Column 2 starts at byte 8 and would end at byte 12; although "ij" lies inside the 10-byte
    // record, the column reads empty because it does not fit whole.
    auto& r = Open("abcdefghij", 10, {4, 4, 4});
    ASSERT_TRUE(r.FirstRow());
    EXPECT_EQ(ValueOf(r, 1), "efgh");
    EXPECT_EQ(ValueOf(r, 2), "");
}

TEST_F(PkTextFix, ColumnCountCutsOrExtendsTheWidths) {
    CPkInputFilterTextFix r;
    r.NumCols(4);
    for (int i = 0; i < 4; ++i)
        r.ColLen(i, 10 * (i + 1));
    // Shrinking to 3 drops the fourth width; growing to 5 adds zeros rather than restoring 40.
    r.NumCols(3);
    EXPECT_EQ(r.ColLen(2), 30);
    EXPECT_EQ(r.ColLen(3), 0);
    r.NumCols(5);
    EXPECT_EQ(r.ColLen(0), 10);
    EXPECT_EQ(r.ColLen(3), 0);
    EXPECT_EQ(r.ColLen(4), 0);
    // A negative count leaves no columns.
    r.NumCols(-2);
    EXPECT_EQ(r.NumCols(), 0);
}

TEST_F(PkTextFix, SettingsAreStoredAndReadBack) {
    CPkInputFilterTextFix r;
    r.RecordLen(42);
    r.NumCols(3);
    r.ColLen(0, 10);
    r.ColLen(1, 25);
    r.ColLen(2, 5);
    CPkConfigFile cfg;
    r.WriteConfig(cfg, "InputFilter");
    CPkString widths;
    cfg.GetValue("InputFilter", "fieldlength", widths);
    // Each width is written followed by a colon, including the last.
    EXPECT_STREQ(widths, "10:25:5:");
    CPkInputFilterTextFix back;
    back.ReadConfig(cfg, "InputFilter");
    EXPECT_EQ(back.RecordLen(), 42);
    EXPECT_EQ(back.NumCols(), 3);
    EXPECT_EQ(back.ColLen(1), 25);

    CPkConfigFile shorter;
    // Three columns but only two widths, so the missing width reads back as 0.
    shorter.SetValue("F", "columns", 3);
    shorter.SetValue("F", "fieldlength", "10:20:");
    CPkInputFilterTextFix fresh;
    fresh.ReadConfig(shorter, "F");
    EXPECT_EQ(fresh.ColLen(0), 10);
    EXPECT_EQ(fresh.ColLen(1), 20);
    EXPECT_EQ(fresh.ColLen(2), 0);
}

TEST_F(PkTextFix, SkipCountsBytesBeforeTheHeaderAndTheRecords) {
    auto& r = Open("JUNK"
                   "Name  Ort "
                   "Meier Bonn"
                   "KrauseJena",
                   10, {6, 4});
    EXPECT_EQ(r.Skip(), 0) << "a skip set before Init is dropped";
    // Skip(4) passes the junk bytes; with a header, (40 - 4) / 10 = 3 records minus the header row
    // leave 2, once recalcNumRecords has counted again.
    r.Skip(4);
    r.SetFirstRowHasNames(true);
    r.recalcNumRecords();
    EXPECT_EQ(r.NumRows(), 2);
    EXPECT_EQ(ColNameOf(r, 1), "Ort");
    EXPECT_EQ(ReadRows(r), (Rows{{"Meier", "Bonn"}, {"Krause", "Jena"}}));
    ASSERT_TRUE(r.AbsoluteRow(1));
    EXPECT_EQ(ValueOf(r, 0), "Krause");
    // 1000 lies beyond the 40-byte file.
    r.Skip(1000);
    EXPECT_EQ(r.Skip(), 0) << "a skip beyond the file is dropped";
}

TEST_F(PkTextFix, DescriptionAndCopy) {
    // Two 20-byte records whose widths of 8 and 12 fill them exactly.
    auto& r = Open(Records(2, 20), 20, {8, 12});
    std::vector<std::string> lines;
    CPkString line;
    for (r.StartDescription(line); !line.IsEmpty(); r.NextDescription(line))
        lines.push_back(static_cast<const char*>(line));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Text fix", "Zeichensatz ansi", "Satzl\x84nge: 20", "Spalten: 2",
                                        "Spalte 1, L\x84nge 8", "Spalte 2, L\x84nge 12"}));
    CPkInputFilterTextFix copy;
    // The copy takes over the settings, is then initialised on the same file, and must read the
    // same rows.
    copy.CopyFrom(&r);
    copy.Init(m_Name.c_str());
    EXPECT_EQ(copy.NumCols(), 2);
    EXPECT_EQ(copy.ColLen(1), 12);
    EXPECT_EQ(ReadRows(copy), ReadRows(r));
}

TEST(PkTextVF, LastColumnTakesTheRestOfTheLine) {
    CPkTestTempDir dir;
    std::string name = dir / "vf.txt";
    CPkTestTempDir::WriteBytes(name, "ABCDEFGHIJ\r\n  x  yy;z\r\nA\r\n");
    CPkInputFilterTextVF r;
    // This reader reports filter type 7.
    EXPECT_EQ(r.InputFilterType(), 7);
    r.NumCols(2);
    r.ColLen(0, 3);
    r.ColLen(1, 4);
    // Index 2 lies beyond the two columns, so this width is ignored.
    r.ColLen(2, 9);
    EXPECT_EQ(r.ColLen(2), 0);
    r.Init(name.c_str());
    EXPECT_EQ(r.NumCols(), 2);
    EXPECT_EQ(r.NumRows(), 3);
    // Column 0 takes 3 bytes and the last column the rest of the line, whatever its width of 4;
    // values lose their blanks on both sides ("  x" gives "x"), and a line shorter than the first
    // width leaves the last column empty.
    EXPECT_EQ(ReadRows(r), (Rows{{"ABC", "DEFGHIJ"}, {"x", "yy;z"}, {"A", ""}}));
    EXPECT_EQ(ValueOf(r, 2), "");
}
