// The analysis of unknown address files: code page, file type and layout, on real files.
#include "PkTestTempDir.h"

#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Exposes the result code of the text layout analysis.
class CAnalysedFile : public CPkFile {
public:
    // Opens read-only in binary mode, like the Analyse helper below, so the result code comes from
    // the same kind of handle.
    explicit CAnalysedFile(const std::string& name)
        : CPkFile(name.c_str(), CPkFile::read | CPkFile::binary) {}
    // Calls the protected AnalyseTextLayout and passes its int code through: 0 on success, and the
    // negative codes the cases in ResultCodesOfTheTextLayout produce.
    int TextLayoutResult() { return AnalyseTextLayout(); }
};

// Holds a copy of what Analyse leaves in the file, taken before the helper's CPkFile goes out of
// scope.
struct CAnalysis {
    CPkFile::fileType type;
    int charSet;
    int fields;
    int recLen;
    char delimiter;
    char encloser;
};

// Opens the path read-only in binary mode, runs Analyse and gathers type, code page, field count,
// record length, delimiter and encloser. A failed open is only an EXPECT, so the analysis still
// runs on the closed file and returns what a closed file reports: type unknown and code page ansi,
// as AClosedFileIsLeftAlone shows.
CAnalysis Analyse(const std::string& path) {
    CPkFile file(path.c_str(), CPkFile::read | CPkFile::binary);
    EXPECT_TRUE(file.IsOpen()) << path;
    file.Analyse();
    return {file.FileType(), file.FileCharSet(), file.NumFields(),
            file.RecLen(),   file.Delimiter(),   file.Encloser()};
}

// Each test owns a CPkTestTempDir. Write stores the bytes under a name in it and returns the full
// path, so reusing a name overwrites the file.
class FileAnalysis : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = m_Dir / name;
        CPkTestTempDir::WriteBytes(path, bytes);
        return path;
    }
    CPkTestTempDir m_Dir;
};

} // namespace

TEST_F(FileAnalysis, CodePageFromTheUmlautCounts) {
    // Only 8-bit bytes of one kind, with no DOS umlauts among them, give ansi.
    EXPECT_EQ(Analyse(Write("a.txt", std::string(300, '\xE4'))).charSet, CPkFile::ansi);
    // 300 counts as 44 in the 8-bit counter, which 50 DOS umlauts outweigh.
    EXPECT_EQ(Analyse(Write("b.txt", std::string(300, '\xE4') + std::string(50, '\x84'))).charSet,
              CPkFile::ascii);
    // Lines whose 8-bit bytes are all DOS umlauts are taken as ascii.
    EXPECT_EQ(Analyse(Write("c.txt", "M\x81ller;K\x94ln\nS\x81\xE1;D\x81ren\n")).charSet, CPkFile::ascii);
    // With no byte above 127 at all the result is still ansi, so ansi is what remains when nothing
    // tips the count.
    EXPECT_EQ(Analyse(Write("d.txt", "Meier;Bonn\nSchulz;Essen\n")).charSet, CPkFile::ansi);
    // With one byte of each kind the result stays ansi.
    EXPECT_EQ(Analyse(Write("e.txt", "M\xFCller;\x81\n")).charSet, CPkFile::ansi);
}

// Analyse reads the file from its start but must put the position back. Three raw bytes are read
// first, and Tell must still say 3 afterwards, while type and code page are found from the whole
// file.
TEST_F(FileAnalysis, TheAnalysisKeepsThePosition) {
    CPkFile file(Write("a.txt", "M\x81ller;K\x94ln\nSchulz;Essen\n").c_str(),
                 CPkFile::read | CPkFile::binary);
    char first[4] = {};
    ASSERT_EQ(file.Read(first, 3, true), 3);
    file.Analyse();
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.FileType(), CPkFile::textvar);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ascii);
}

TEST_F(FileAnalysis, DatabaseSignatures) {
    // The four signature bytes are padded with NULs to 64 bytes. The 20-byte cut below shows that
    // the header length counts. dBase files report the ascii code page.
    std::string dbase3("\x83\x63\x05\x14", 4);
    dbase3.resize(64, '\0');
    CAnalysis found = Analyse(Write("memo.dbf", dbase3));
    EXPECT_EQ(found.type, CPkFile::dbase3);
    EXPECT_EQ(found.charSet, CPkFile::ascii);
    // An eight-byte dBase II header is enough for that type.
    std::string dbase2("\x02\x10\x00\x14\x05\x00\x00\x00", 8);
    EXPECT_EQ(Analyse(Write("old.dbf", dbase2)).type, CPkFile::dbase2);
    // A dBase III header cut short is no dBase III file.
    EXPECT_NE(Analyse(Write("cut.dbf", dbase3.substr(0, 20))).type, CPkFile::dbase3);

    // The Jet signature sits behind four leading bytes, and the file is padded to 2048 bytes. The
    // ACE form below is reported as the same access type.
    std::string jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    jet.resize(2048, '\0');
    EXPECT_EQ(Analyse(Write("a.mdb", jet)).type, CPkFile::access);
    std::string ace("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    ace.resize(2048, '\0');
    EXPECT_EQ(Analyse(Write("a.accdb", ace)).type, CPkFile::access);
    // An SQLite header with its NUL, padded to 4096 bytes, is reported as access with the ascii
    // code page. The same words without the NUL, in a text line, are not.
    std::string sqlite("SQLite format 3\0", 16);
    sqlite.resize(4096, '\0');
    found = Analyse(Write("VltDb.mdb", sqlite));
    EXPECT_EQ(found.type, CPkFile::access);
    EXPECT_EQ(found.charSet, CPkFile::ascii);
    EXPECT_NE(Analyse(Write("b.mdb", "SQLite format 3 without its NUL\n")).type, CPkFile::access);
}

// An .xls extension, here in capitals, makes the type excel even for text content. A file named
// just xls, with no dot, is judged by its content and comes out as delimited text.
TEST_F(FileAnalysis, ExcelByName) {
    EXPECT_EQ(Analyse(Write("x.XLS", "a;b\n1;2\n")).type, CPkFile::excel);
    EXPECT_EQ(Analyse(Write("xls", "a;b\n10;2\n")).type, CPkFile::textvar);
}

TEST_F(FileAnalysis, SmallTextFiles) {
    // The lines differ in length (6 and 7 bytes with the LF), which gives delimited text: three
    // fields split at semicolons and no encloser.
    CAnalysis found = Analyse(Write("a.csv", "a;b;c\n10;2;3\n"));
    EXPECT_EQ(found.type, CPkFile::textvar);
    EXPECT_EQ(found.delimiter, ';');
    EXPECT_EQ(found.encloser, 0);
    EXPECT_EQ(found.fields, 3);
    // Both lines are 6 bytes long with the LF, so the same shape with equal lines is taken as
    // fixed width with a record length of 6.
    found = Analyse(Write("b.csv", "a;b;c\n1;2;3\n"));
    EXPECT_EQ(found.type, CPkFile::textfix);
    EXPECT_EQ(found.recLen, 6);
    // Every field is in double quotes with commas between, so the quote is found as encloser. The
    // lines are 15 and 17 bytes long.
    found = Analyse(Write("c.csv", "\"Meier\",\"Bonn\"\n\"Schulz\",\"Essen\"\n"));
    EXPECT_EQ(found.type, CPkFile::textvar);
    EXPECT_EQ(found.delimiter, ',');
    EXPECT_EQ(found.encloser, '"');
    EXPECT_EQ(found.fields, 2);
    // Two lines of 30 characters plus LF give a record length of 31.
    found = Analyse(Write("d.txt", std::string(30, 'x') + "\n" + std::string(30, 'y') + "\n"));
    EXPECT_EQ(found.type, CPkFile::textfix);
    EXPECT_EQ(found.recLen, 31);
    // A single line with no delimiter: 20 characters plus the LF make a record length of 21.
    found = Analyse(Write("e.txt", "000123Meier     Bonn\n"));
    EXPECT_EQ(found.type, CPkFile::textfix);
    EXPECT_EQ(found.recLen, 21);
}

// The cases below give these codes: 0 with layout kind 2 for delimited lines; -1002 for two
// space-separated lines of two and three parts; -1001 for content without any line end and for an
// empty file; -1000 once the file has been removed.
TEST_F(FileAnalysis, ResultCodesOfTheTextLayout) {
    CAnalysedFile delimited(Write("a.csv", "a;b\n10;2\n"));
    EXPECT_EQ(delimited.TextLayoutResult(), 0);
    EXPECT_EQ(delimited.Layout().nKind, 2);
    EXPECT_EQ(CAnalysedFile(Write("b.csv", "a b\nc d e\n")).TextLayoutResult(), -1002);
    EXPECT_EQ(CAnalysedFile(Write("c.txt", "no line end")).TextLayoutResult(), -1001);
    EXPECT_EQ(CAnalysedFile(Write("d.txt", "")).TextLayoutResult(), -1001);
    std::string gone = Write("gone.txt", "a;b\n10;2\n");
    CAnalysedFile removed(gone);
    // The file is removed after the constructor opened it. The analysis then returns -1000, and a
    // full Analyse leaves the type unknown and no fields.
    std::filesystem::remove(gone);
    EXPECT_EQ(removed.TextLayoutResult(), -1000);
    removed.Analyse();
    EXPECT_EQ(removed.FileType(), CPkFile::unknown);
    EXPECT_EQ(removed.NumFields(), 0);
}

TEST_F(FileAnalysis, TheReadersAskForTheAnalysedType) {
    // GetFileType takes a path and yields the same classification as Analyse: lines of different
    // length are delimited, equal ones fixed, and a missing file is unknown.
    EXPECT_EQ(CPkInputFilter::GetFileType(Write("a.csv", "a;b;c\n10;2;3\n").c_str()), CPkFile::textvar);
    EXPECT_EQ(CPkInputFilter::GetFileType(Write("b.txt", "a;b;c\n1;2;3\n").c_str()), CPkFile::textfix);
    EXPECT_EQ(CPkInputFilter::GetFileType((m_Dir / "missing.csv").c_str()), CPkFile::unknown);
}

TEST_F(FileAnalysis, AClosedFileIsLeftAlone) {
    // The file is default-constructed and never opened. Analyse must change nothing, and the
    // defaults are type unknown and code page ansi.
    CPkFile file;
    file.Analyse();
    EXPECT_EQ(file.FileType(), CPkFile::unknown);
    EXPECT_EQ(file.FileCharSet(), CPkFile::ansi);
}

TEST_F(FileAnalysis, SeparatorsAndEnclosers) {
    std::string tab, pipe, comma;
    for (int i = 0; i < 50; ++i) {
        // The numbers run from 1000 to 2813 and stay four digits, while the town alternates
        // between two lengths, so the lines are not all equally long.
        std::string n = std::to_string(1000 + i * 37), town = i % 3 ? "K\xF6ln" : "Bad T\xF6lz";
        // Tab-separated lines with CRLF ends. The last field is filled only when i is a multiple
        // of four.
        tab += n + "\tDr. Meier\t" + town + "\t" + (i % 4 ? "" : "VIP") + "\r\n";
        // Pipe-separated lines with LF ends. The literal is split after \xFC because the following
        // d is a hex digit and would otherwise join the escape. The last field is empty unless i
        // is a multiple of five.
        pipe += n +
                "|M\xFCller-L\xFC"
                "denscheidt|" +
                town + "|" + (i % 5 ? "A" : "") + "\n";
        // Every field is enclosed in double quotes, and the fourth is an empty pair on odd lines.
        comma += "\"" + n + "\",\"Weg " + std::to_string(i) + "\",\"" + town + "\"," +
                 (i % 2 ? "\"\"" : "\"x\"") + "\n";
    }
    // All three go through the same file name, each Write replacing the previous content. Each
    // must give four fields, with an encloser only for the comma file.
    const std::pair<std::string, char> files[] = {{tab, '\t'}, {pipe, '|'}, {comma, ','}};
    for (const auto& [content, delimiter] : files) {
        CAnalysis found = Analyse(Write("sep.txt", content));
        EXPECT_EQ(found.type, CPkFile::textvar);
        EXPECT_EQ(found.delimiter, delimiter);
        EXPECT_EQ(found.encloser, delimiter == ',' ? '"' : 0);
        EXPECT_EQ(found.fields, 4);
    }
}

TEST_F(FileAnalysis, FixedWidthWithoutLineEnds) {
    std::string records;
    // 300 records of 6 + 12 + 5 + 12 = 35 bytes with no line end between them, so the record
    // length must come from the content alone.
    for (int i = 0; i < 300; ++i) {
        // 48 bytes leave room for the 35 characters and the terminating NUL. The modulo keeps the
        // postal number below 99999, and %05d pads it to five digits.
        char record[48];
        snprintf(record, sizeof record, "%06d%-12s%05d%-12s", 200000 + 13 * i, i % 3 ? "Schulz" : "M\xFCller",
                 (10115 + 97 * i) % 99999, i % 2 ? "Berlin" : "\xD6hringen");
        records += record;
    }
    CAnalysedFile file(Write("fix.dat", records));
    file.Analyse();
    EXPECT_EQ(file.FileType(), CPkFile::textfix);
    // This gives layout kind 3, against kind 2 for delimited text in ResultCodesOfTheTextLayout.
    EXPECT_EQ(file.Layout().nKind, 3);
    EXPECT_EQ(file.RecLen(), 35);
    ASSERT_EQ(file.NumFields(), 4);
    // Fields are counted from 0. Field 1 starts after the six-digit number, field 2 is the
    // five-digit number and field 3 the 12-wide town. Index 4 lies outside the four fields and
    // gives 0.
    EXPECT_EQ(file.FieldOffset(1), 6);
    EXPECT_EQ(file.FieldLen(2), 5);
    EXPECT_EQ(file.FieldLen(3), 12);
    EXPECT_EQ(file.FieldLen(4), 0);
}
