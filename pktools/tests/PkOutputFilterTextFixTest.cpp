/*
 * Tests for the fixed-width text writer. Each test gets a filter with its column widths from
 * MakeFilter, writes rows into a temporary file or into a string, and compares the exact bytes.
 * Rows go through WriteRowsToFile when the filter may own the file. Where the file mode or the
 * row-by-row state matters, a test calls UseFile, InitRow, Value, WriteRow and ReleaseFile itself.
 * The config test writes the settings to a CPkConfigFile and reads them into a fresh filter.
 */
#include <pktools/PkCp1252.h>
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <memory>

#include "PkOutputTestSupport.h"
#include "PkTestTempDir.h"

namespace {

// NumCols must come before the widths, because SetLength ignores indexes outside the current
// columns. The caller owns the returned filter.
CPkOutputFilterTextFix* MakeFilter(const std::vector<int>& lengths) {
    CPkOutputFilterTextFix* filter = new CPkOutputFilterTextFix;
    filter->NumCols(static_cast<int>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i)
        filter->SetLength(static_cast<int>(i), lengths[i]);
    return filter;
}

} // namespace

TEST(PkOutputFilterTextFix, CutsAndFillsEveryValueToItsColumn) {
    CPkTestTempDir dir;
    std::string path = dir / "fix.dat";
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({3, 2}));
    ASSERT_TRUE(WriteRowsToFile(*filter, path, {{"abcd", "x"}, {"", "yz"}}));
    // "abcd" is cut to "abc" and "x" is padded to "x ". The second row gives "   " plus "yz". That
    // makes 5 + 5 = 10 bytes, with no line end by default.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "abcx    yz");
    EXPECT_EQ(filter->getBytesWritten(), 10);

    // With CrLf every row gains "\r\n", so the rewritten file holds 7 + 7 = 14 bytes.
    filter->CrLf(true);
    ASSERT_TRUE(WriteRowsToFile(*filter, path, {{"abcd", "x"}, {"", "yz"}}));
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "abcx \r\n   yz\r\n");
}

TEST(PkOutputFilterTextFix, ColumnsStandAtFixedByteOffsetsInTheFileCharacterSet) {
    CPkTestTempDir dir;
    std::string path = dir / "fix.dat";
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({5, 10, 1}));
    filter->SetCrLf(true);
    filter->FileCharSet(CPkFile::ascii);
    ASSERT_TRUE(WriteRowsToFile(*filter, path, {{"12345", "Köln"_cp, "J"}, {"1", "Überlänge-Ort"_cp, ""}}));
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    // Each record is 5 + 10 + 1 bytes of fields plus CR LF, so 18 bytes; the second record
    // therefore starts at offset 18.
    ASSERT_EQ(bytes.size(), 2u * 18);
    EXPECT_EQ(bytes.substr(0, 5), "12345");
    EXPECT_EQ(bytes.substr(5, 10), "K\x94ln      ") << "DOS code page 850";
    EXPECT_EQ(bytes.substr(15, 3), "J\r\n");
    EXPECT_EQ(bytes.substr(18, 5), "1    ");
    // The 13-character town is cut to its first ten bytes in the file character set.
    EXPECT_EQ(bytes.substr(23, 10), "\x9A"
                                    "berl\x84nge-");
    // The empty third value is padded to its single blank before the line end.
    EXPECT_EQ(bytes.substr(33, 3), " \r\n");
}

TEST(PkOutputFilterTextFix, TextModeFileGetsOneCarriageReturn) {
    CPkTestTempDir dir;
    std::string path = dir / "fix.dat";
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({2}));
    filter->CrLf(true);
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::text);
    // Passing false leaves the file with the test, which releases it from the filter before
    // closing it.
    filter->UseFile(&file, false);
    filter->Value(0, "ab");
    EXPECT_TRUE(filter->WriteRow());
    filter->ReleaseFile();
    file.Close();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "ab\r\n");
}

// Values keep their buffers from row to row, but a value not set again is blank.
TEST(PkOutputFilterTextFix, AValueNotSetInARowIsBlank) {
    CPkTestTempDir dir;
    std::string path = dir / "fix.dat";
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({3, 2}));
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
    filter->UseFile(&file, false);
    for (const char* first : {"abc", "d", ""}) {
        filter->InitRow();
        filter->Value(0, first);
        if (*first == 'a')
            filter->Value(1, "xy");
        EXPECT_TRUE(filter->WriteRow());
    }
    filter->ReleaseFile();
    file.Close();
    // Trace: "abc"+"xy", then "d  "+"  ", then "   "+"  ", giving 15 bytes. Column 1 stays blank
    // after the first row.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "abcxyd         ");
}

TEST(PkOutputFilterTextFix, NothingIsWrittenWithoutWidthOrFile) {
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({0, 0}));
    CPkString out("untouched");
    // With all widths zero, WriteRow fails and leaves the target string as it was.
    EXPECT_FALSE(filter->WriteRow(&out));
    EXPECT_STREQ(out, "untouched");

    filter->SetLength(1, 3);
    filter->Value(1, "abcdef");
    // Column 0 still has width 0, so the row is only "abcdef" cut to the 3 bytes of column 1.
    EXPECT_FALSE(filter->WriteRow(&out)) << "no file, even though the row was built";
    EXPECT_STREQ(out, "abc");
}

TEST(PkOutputFilterTextFix, LengthsFollowTheColumns) {
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({4, 7}));
    // An index outside 0 .. NumCols() - 1 reads as -1.
    EXPECT_EQ(filter->GetLength(-1), -1);
    EXPECT_EQ(filter->GetLength(2), -1);
    filter->SetLength(5, 9);
    filter->SetLength(0, -3);
    // A negative width is stored as 0, and the out-of-range SetLength(5, 9) had no effect.
    EXPECT_EQ(filter->GetLength(0), 0);
    filter->NumCols(3);
    EXPECT_EQ(filter->GetLength(1), 7) << "existing lengths are kept";
    EXPECT_EQ(filter->GetLength(2), 0);
}

TEST(PkOutputFilterTextFix, HeaderRowUsesTheColumnWidths) {
    std::unique_ptr<CPkOutputFilterTextFix> filter(MakeFilter({3, 4}));
    filter->ColumnName(0, "PLZ");
    filter->ColumnName(1, "Ortsteil");
    filter->WriteHeaderFlag(true);
    CPkString out;
    filter->WriteHeader(&out);
    // The names are cut to the widths just as values are: "Ortsteil" becomes "Orts". There is no
    // line end because CrLf is off.
    EXPECT_STREQ(out, "PLZOrts");
}

TEST(PkOutputFilterTextFix, SettingsSurviveTheConfigurationFile) {
    CPkConfigFile config;
    std::unique_ptr<CPkOutputFilterTextFix> written(MakeFilter({5, 30}));
    written->ColumnName(0, "PLZ");
    written->ColumnName(1, "Straße"_cp);
    written->SetCrLf(true);
    written->FileCharSet(CPkFile::ascii);
    written->WriteConfig(config, "OutputFilter");

    CPkOutputFilterTextFix read;
    read.ReadConfig(config, "OutputFilter");
    EXPECT_EQ(read.NumCols(), 2);
    EXPECT_EQ(read.GetLength(0), 5);
    EXPECT_EQ(read.GetLength(1), 30);
    EXPECT_TRUE(read.GetCrLf());
    EXPECT_EQ(read.FileCharSet(), CPkFile::ascii);
    CPkString name;
    read.GetColumnName(1, name);
    // The non-ASCII name comes back unchanged, even though the file character set is ascii.
    EXPECT_STREQ(name, "Straße"_cp);
}
