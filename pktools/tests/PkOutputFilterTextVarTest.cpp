/*
 * Tests for the delimited text writer. LineOf builds one row into a string without any file, and
 * WrittenBytes writes rows into a temporary file opened in binary or text mode. The tests cover
 * enclosing and escaping, zero characters, line-end settings, conversion on Value, the file
 * character set, the header, failing writes and the config round trip. The last test has a Python
 * csv reader parse a written file and compares each value byte for byte.
 */
#include <pktools/PkCp1252.h>
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include "PkOutputTestSupport.h"
#include "PkTestTempDir.h"

namespace {

// The line the filter builds for one row (without writing it anywhere).
std::string LineOf(CPkOutputFilterTextVar& filter, const std::vector<std::string>& values) {
    // The column count is reset from the values on each call, so one filter serves rows of any
    // width.
    filter.NumCols(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        filter.Value(static_cast<int>(i), values[i].c_str());
    CPkString out;
    // For this filter, building a row into a string succeeds without a file.
    EXPECT_TRUE(filter.WriteRow(&out));
    // Both pointer and length are passed, so exactly GetLength() bytes are copied.
    return std::string(out, out.GetLength());
}

std::string WrittenBytes(CPkOutputFilterTextVar& filter, const CRows& rows, int mode = CPkFile::binary) {
    CPkTestTempDir dir;
    std::string path = dir / "out.csv";
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | mode);
    // The column count comes from the first row, or 0 when there are no rows.
    filter.NumCols(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    // The filter does not own the file, so the helper releases it before closing it.
    filter.UseFile(&file, false);
    for (const std::vector<std::string>& row : rows) {
        filter.InitRow();
        for (size_t i = 0; i < row.size(); ++i)
            filter.Value(static_cast<int>(i), row[i].c_str());
        EXPECT_TRUE(filter.WriteRow());
    }
    filter.ReleaseFile();
    file.Close();
    return CPkTestTempDir::ReadBytes(path);
}

} // namespace

TEST(PkOutputFilterTextVar, EnclosesValuesWithDelimiterOrLineBreakAndEscapesInsideCharacters) {
    CPkOutputFilterTextVar filter(';', '\'', '~');
    // The constructor takes the delimiter ';', the encloser '\'' and the escape '~'. "a;b" holds
    // the delimiter, so it is enclosed. "x'y" holds only the encloser, so it stays bare but its
    // quote is escaped.
    EXPECT_EQ(LineOf(filter, {"a;b", "x'y"}), "'a;b';x~'y\r\n");
    // Line breaks also force enclosing, and the escape character itself is doubled: "e~" becomes
    // "e~~".
    EXPECT_EQ(LineOf(filter, {"l1\nl2", "c\rr", "e~"}), "'l1\nl2';'c\rr';e~~\r\n");
    filter.ForceEncloser(true);
    // With forced enclosing every value is enclosed, even the empty one.
    EXPECT_EQ(LineOf(filter, {"a;b", "x'y"}), "'a;b';'x~'y'\r\n");
    EXPECT_EQ(LineOf(filter, {"", "z"}), "'';'z'\r\n");
}

TEST(PkOutputFilterTextVar, WithoutEncloserEscapesDelimitersAndLineBreaks) {
    CPkOutputFilterTextVar filter(';', 0, '~');
    // With no encloser, the delimiter is escaped instead, and the quote character is plain text;
    // "~" is still doubled.
    EXPECT_EQ(LineOf(filter, {"a;b", "c'd~"}), "a~;b;c'd~~\r\n");
    // A bare line break would end the record early; escaped, readers keep it in the value.
    EXPECT_EQ(LineOf(filter, {"l1\nl2"}), "l1~\nl2\r\n");
}

TEST(PkOutputFilterTextVar, ZeroCharactersMeanNone) {
    CPkOutputFilterTextVar noDelimiter(0, '"', 0);
    // A zero delimiter joins the values directly. With a zero escape, the quote in c"d is neither
    // escaped nor enclosed.
    EXPECT_EQ(LineOf(noDelimiter, {"ab", "c\"d", "e\\f"}), "abc\"de\\f\r\n");
    CPkOutputFilterTextVar nothing(';', 0, 0);
    // With neither encloser nor escape, "a;b" is written bare, so the value cannot be told apart
    // from two columns.
    EXPECT_EQ(LineOf(nothing, {"a;b", "c"}), "a;b;c\r\n");
}

TEST(PkOutputFilterTextVar, LineEndFollowsTheFileModeAndTheLineEndSetting) {
    CPkOutputFilterTextVar filter;
    EXPECT_EQ(WrittenBytes(filter, {{"a", "b"}}), "a;b\r\n");
    EXPECT_EQ(WrittenBytes(filter, {{"a", "b"}}, CPkFile::text), "a;b\r\n") << "the stream adds the CR";
    filter.SetLineEndMode(1);
    // Line-end mode 1 writes LF only, and setCrLf(true) brings the CR back.
    EXPECT_EQ(WrittenBytes(filter, {{"a", "b"}}), "a;b\n");
    filter.setCrLf(true);
    EXPECT_EQ(WrittenBytes(filter, {{"a", "b"}}), "a;b\r\n");
}

TEST(PkOutputFilterTextVar, ValuesAreConvertedWhenStored) {
    CPkOutputFilterTextVar filter;
    filter.NumCols(3);
    filter.SetNoUmlaute(true);
    filter.SetUseCapitals(true);
    filter.Value(0, "Müller"_cp);
    filter.Value(1, "Straße"_cp);
    filter.Value(7, "ignored");
    filter.Value(-1, "ignored");
    CPkString out;
    ASSERT_TRUE(filter.WriteRow(&out));
    // Conversion happens when the value is stored: umlauts are spelled out, then capitals applied.
    // Indexes 7 and -1 fall outside 0..2 and are dropped, which leaves the third column empty and
    // gives the trailing ';'.
    EXPECT_STREQ(out, "MUELLER;STRASSE;\r\n");
}

TEST(PkOutputFilterTextVar, RowIntoTextIsInTheFileCharacterSetAndWritesNothing) {
    CPkTestTempDir dir;
    std::string path = dir / "out.csv";
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
    CPkOutputFilterTextVar filter;
    filter.FileCharSet(CPkFile::ascii);
    filter.UseFile(&file, false);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ascii) << "the filter's character set reaches the file";
    filter.NumCols(1);
    filter.Value(0, "ü"_cp);
    CPkString out;
    ASSERT_TRUE(filter.WriteRow(&out));
    EXPECT_EQ(std::string(out), "\x81\r\n");
    // Building into a string leaves the file untouched. Only WriteRow() counts bytes: 1 byte for
    // the value plus CR LF gives 3.
    EXPECT_EQ(filter.getBytesWritten(), 0);
    ASSERT_TRUE(filter.WriteRow());
    EXPECT_EQ(filter.getBytesWritten(), 3);
    filter.ReleaseFile();
    file.Close();
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "\x81\r\n");
}

TEST(PkOutputFilterTextVar, HeaderLineOnlyWithTheHeaderFlag) {
    CPkOutputFilterTextVar filter;
    filter.NumCols(2);
    filter.ColumnName(0, "Name");
    filter.ColumnName(1, "Ort;Teil");
    CPkString out("untouched");
    // Without the header flag, WriteHeader reports success but produces nothing.
    EXPECT_TRUE(filter.WriteHeader(&out));
    EXPECT_STREQ(out, "untouched");
    filter.WriteHeaderFlag(true);
    EXPECT_TRUE(filter.WriteHeader(&out));
    // Names are enclosed like values: "Ort;Teil" holds the default ';' and is wrapped in the
    // default '"'. The stored name stays unenclosed.
    EXPECT_STREQ(out, "Name;\"Ort;Teil\"\r\n");
    CPkString name;
    filter.GetColumnName(1, name);
    EXPECT_STREQ(name, "Ort;Teil");
}

TEST(PkOutputFilterTextVar, WriteFailuresShowInTheResult) {
    CPkOutputFilterTextVar filter;
    filter.NumCols(1);
    filter.Value(0, "x");
    EXPECT_FALSE(filter.WriteRow()) << "no file";
    // A null file fails the same way as having no file.
    filter.UseFile(nullptr, false);
    EXPECT_FALSE(filter.WriteRow());

    CPkFile full("/dev/full", CPkFile::write | CPkFile::binary);
    ASSERT_TRUE(full.IsOpen());
    filter.UseFile(&full, false);
    std::string big(200000, 'x');
    filter.Value(0, big.c_str());
    // /dev/full opens, but writes to it fail, and WriteRow reports the failure.
    EXPECT_FALSE(filter.WriteRow()) << "a full disk refuses the line";
    filter.ReleaseFile();
}

TEST(PkOutputFilterTextVar, SettingsSurviveTheConfigurationFile) {
    CPkConfigFile config;
    CPkOutputFilterTextVar written('\t', '\'', '~');
    written.ForceEncloser(true);
    written.WriteHeaderFlag(true);
    written.FileCharSet(CPkFile::ascii);
    written.WriteConfig(config, "Out");

    CPkOutputFilterTextVar read;
    read.ReadConfig(config, "Out");
    EXPECT_EQ(read.Delimiter(), '\t');
    EXPECT_EQ(read.Encloser(), '\'');
    EXPECT_EQ(read.Escape(), '~');
    EXPECT_TRUE(read.ForceEncloser());
    EXPECT_TRUE(read.WriteHeaderFlag());
    EXPECT_EQ(read.FileCharSet(), CPkFile::ascii);

    CPkOutputFilterTextVar high(static_cast<char>(0xA7), 0, 0);
    high.WriteConfig(config, "High");
    CPkString stored;
    config.GetValue("High", "delimiter", stored);
    // 0xA7 is 167 unsigned, and as a signed byte it is 167 - 256 = -89.
    EXPECT_STREQ(stored, "-89") << "characters are stored as signed bytes";
    read.ReadConfig(config, "High");
    EXPECT_EQ(read.Delimiter(), static_cast<char>(0xA7));
    // A zero encloser also round-trips, as 0.
    EXPECT_EQ(read.Encloser(), 0);
}

TEST(PkOutputFilterTextVar, MissingKeysKeepTheSettingsAndCharsetFallsBackToAnsi) {
    CPkConfigFile config;
    config.SetValue("Out", "encloser", 39);
    config.SetValue("Out", "delimiter", "kaputt");
    CPkOutputFilterTextVar filter(';', '"', '\\');
    filter.FileCharSet(CPkFile::ascii);
    // The config has no escape or charset key, a numeric encloser and a non-numeric delimiter.
    filter.ReadConfig(config, "Out");
    EXPECT_EQ(filter.Delimiter(), ';');
    // 39 is the character code of '\'', so the number is taken as the encloser.
    EXPECT_EQ(filter.Encloser(), '\'');
    EXPECT_EQ(filter.Escape(), '\\');
    // The missing charset key gives ansi, even though ascii was set before.
    EXPECT_EQ(filter.FileCharSet(), CPkFile::ansi);
}

// Python's csv module, set to the program's conventions, must read back every value.
TEST(PkOutputFilterTextVar, PythonCsvReadsBackEveryValue) {
    // The rows hold empty values, delimiters, quotes, backslashes (one of them trailing), LF and
    // CR LF inside values, spaces at both ends, a non-ASCII name, and a row of nothing but empty
    // values.
    CRows rows = {
        {"plain", "", "with;delimiter", "say \"hi\""},
        {"back\\slash", "line\nbreak", "cr\r\nlf", "\"leading quote"},
        {"trailing\\", " spaced ", "Müller"_cp, "x;\"y\\z\"\n"},
        {"", "", "", ""},
    };
    CPkTestTempDir dir;
    std::string path = dir / "peer.csv";
    CPkOutputFilterTextVar filter(';', '"', '\\');
    filter.NumCols(4);
    ASSERT_TRUE(WriteRowsToFile(filter, path, rows));

    std::string expected;
    for (const std::vector<std::string>& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            expected += (i ? "|" : "") + Hex(row[i]);
        expected += "\n";
    }
    // The path is wrapped in single quotes so the shell passes it as one argument.
    EXPECT_EQ(RunPeerScript("read_delimited.py", "'" + path + "'"), expected);
}
