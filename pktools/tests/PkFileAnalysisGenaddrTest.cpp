// The analysis of generated German address files in every format and code page of the
// address generator (../shared/tools/genaddr.py beside the project, or VELTRO_GENADDR).
#include "PkTestTempDir.h"

#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// The environment variable comes first, then the two fixed paths in order; an empty result makes
// the tests skip.
std::string GenaddrScript() {
    if (const char* given = getenv("VELTRO_GENADDR"))
        return given;
    for (const char* candidate :
         {VELTRO_SOURCE_DIR "/../shared/tools/genaddr.py", "/work/shared/tools/genaddr.py"})
        if (std::filesystem::exists(candidate))
            return candidate;
    return "";
}

// Column starts of the generator's fixed-width layout that nearly every record fills:
// number, first name, name, street, house number, postcode, town, two free fields.
const std::set<int> kFilledColumnStarts = {0, 24, 48, 140, 176, 194, 202, 234, 244};
// The width of a fixed-width record, not counting its line end.
const int kFixedWidth = 310;

// The parameter holds the generator options and a case number that sets the seed.
class GeneratedFiles : public ::testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override {
        m_Script = GenaddrScript();
        // A GTEST_SKIP in SetUp also skips the test body.
        if (m_Script.empty())
            GTEST_SKIP() << "the address generator genaddr.py is not there";
    }

    // One file a case; the seed differs between the cases, so that some samples hold
    // enclosed values and some do not.
    std::string Generate(const std::string& options) {
        // The seed is the case number plus one, so each instantiation gets its own data.
        int seed = 1 + static_cast<int>(GetParam().second);
        std::string path = m_Dir / "addr";
        std::string command = "python3 '" + m_Script + "' --records 700 --seed " + std::to_string(seed) +
                              " " + options + " --out '" + path + "'";
        // EXPECT rather than ASSERT: a failing command is reported, but the test still goes on
        // with the path.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    CPkTestTempDir m_Dir;
    std::string m_Script;
};

// The encloser can only be seen when a sampled line holds one.
char EncloserInSample(const std::string& path) {
    std::string bytes = CPkTestTempDir::ReadBytes(path);
    size_t end = 0;
    // The loop stops at the 100th newline, or at npos when the file is shorter, in which case
    // substr takes the whole file.
    for (int line = 0; line < 100 && end != std::string::npos; ++line)
        end = bytes.find('\n', end + 1);
    // Only '"' is looked for, since that is the only encloser these tests expect.
    return bytes.substr(0, end).find('"') != std::string::npos ? '"' : 0;
}

// Fields must follow one another from offset 0 without gaps and together cover exactly
// kFixedWidth, so the line end is not a field. Their starts must include every filled column,
// though further starts are allowed; lineEnd is used only in the message.
void ExpectFixedFields(const CPkFile& file, int lineEnd) {
    std::set<int> starts;
    int covered = 0;
    for (int i = 0; i < file.NumFields(); ++i) {
        EXPECT_EQ(file.FieldOffset(i), covered) << "fields leave a gap";
        starts.insert(file.FieldOffset(i));
        covered += file.FieldLen(i);
    }
    EXPECT_EQ(covered, kFixedWidth) << "the line end of " << lineEnd << " bytes is not a field";
    EXPECT_TRUE(
        std::includes(starts.begin(), starts.end(), kFilledColumnStarts.begin(), kFilledColumnStarts.end()));
}

} // namespace

// Separate subclasses let each set of parameters be instantiated on its own.
class GeneratedDelimitedFiles : public GeneratedFiles {};
class GeneratedFixedWidthFiles : public GeneratedFiles {};

TEST_P(GeneratedDelimitedFiles, DelimiterEncloserAndFields) {
    std::string options = GetParam().first;
    std::string path = Generate("--format csv " + options);
    CPkFile file(path.c_str(), CPkFile::read | CPkFile::binary);
    file.Analyse();
    EXPECT_EQ(file.FileType(), CPkFile::textvar);
    // A cp850 file must be seen as the DOS set (ascii), and the others as ansi.
    bool dos = options.find("cp850") != std::string::npos;
    EXPECT_EQ(file.FileCharSet(), dos ? CPkFile::ascii : CPkFile::ansi);
    EXPECT_EQ(file.Delimiter(), ';');
    // With --quote-all every value is enclosed; otherwise an encloser is expected only if a
    // sampled line holds a quote.
    char encloser = options.find("quote-all") != std::string::npos ? '"' : EncloserInSample(path);
    EXPECT_EQ(file.Encloser(), encloser);
    EXPECT_EQ(file.NumFields(), 13);
}

TEST_P(GeneratedFixedWidthFiles, RecordLengthAndFields) {
    std::string options = GetParam().first;
    bool crlf = options.find("no-crlf") == std::string::npos;
    std::string path = Generate("--format fixed " + options);
    CPkFile file(path.c_str(), CPkFile::read | CPkFile::binary);
    file.Analyse();
    EXPECT_EQ(file.FileType(), CPkFile::textfix);
    EXPECT_EQ(file.FileCharSet(),
              options.find("cp850") != std::string::npos ? CPkFile::ascii : CPkFile::ansi);
    EXPECT_EQ(file.Layout().nKind, 4);
    // The record length includes the line end: 312 with CRLF and 311 with LF alone.
    EXPECT_EQ(file.RecLen(), kFixedWidth + (crlf ? 2 : 1));
    ExpectFixedFields(file, crlf ? 2 : 1);
}

// The number after each option string gives that case its distinct seed.
INSTANTIATE_TEST_SUITE_P(Options, GeneratedDelimitedFiles,
                         ::testing::Values(std::pair{"", 0}, std::pair{"--header", 1},
                                           std::pair{"--quote-all", 2}, std::pair{"--quote-all --header", 3},
                                           std::pair{"--no-crlf", 4}, std::pair{"--encoding cp850", 5},
                                           std::pair{"--encoding cp850 --header --no-crlf", 6}));
INSTANTIATE_TEST_SUITE_P(Options, GeneratedFixedWidthFiles,
                         ::testing::Values(std::pair{"", 0}, std::pair{"--header", 1},
                                           std::pair{"--no-crlf", 2},
                                           std::pair{"--encoding cp850 --header", 3}));

TEST(GeneratedFileAnalysis, FixedWidthWithoutLineEnds) {
    std::string script = GenaddrScript();
    if (script.empty())
        GTEST_SKIP() << "the address generator genaddr.py is not there";
    CPkTestTempDir dir;
    std::string lines = dir / "lines.txt", records = dir / "records.dat";
    std::string command =
        "python3 '" + script + "' --records 700 --format fixed --no-crlf --out '" + lines + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes = CPkTestTempDir::ReadBytes(lines);
    // Removing every '\n' leaves the records back to back, so RecLen must come out as 310 with no
    // line end.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\n'), bytes.end());
    CPkTestTempDir::WriteBytes(records, bytes);
    CPkFile file(records.c_str(), CPkFile::read | CPkFile::binary);
    file.Analyse();
    EXPECT_EQ(file.FileType(), CPkFile::textfix);
    // Records without line ends give layout kind 3, against 4 above.
    EXPECT_EQ(file.Layout().nKind, 3);
    EXPECT_EQ(file.RecLen(), kFixedWidth);
    ExpectFixedFields(file, 0);
}

TEST(GeneratedFileAnalysis, DBaseFilesInBothCodePages) {
    std::string script = GenaddrScript();
    if (script.empty())
        GTEST_SKIP() << "the address generator genaddr.py is not there";
    CPkTestTempDir dir;
    // Files in both code pages must be analysed as dBase with the DOS character set; even the
    // cp1252 file reports ascii.
    for (const char* encoding : {"cp850", "cp1252"}) {
        std::string path = dir / (std::string(encoding) + ".dbf");
        std::string command = "python3 '" + script + "' --records 50 --format dbf --encoding " + encoding +
                              " --out '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        CPkFile file(path.c_str(), CPkFile::read | CPkFile::binary);
        file.Analyse();
        EXPECT_EQ(file.FileType(), CPkFile::dbase3) << encoding;
        EXPECT_EQ(file.FileCharSet(), CPkFile::ascii) << encoding;
    }
}
