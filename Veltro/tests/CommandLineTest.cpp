/*
 * Checks how ParseCommandLine turns argv into CMyCommandLineInfo. Flag names match regardless of
 * case, a value is taken only from the argument directly behind its flag, and the first plain
 * argument becomes the file to open. Every argument, known or not, is also kept in a parameters
 * text with a space before each. IsRunnableBatch accepts a request only with exactly one job,
 * non-empty input and output, a master project for an order job, and arguments that fit CP1252.
 */
#include <gtest/gtest.h>

#include "CommandLineInfo.h"

#include <vector>

namespace {

// Adds the program name as argv[0]; the result is returned by value for each case.
CMyCommandLineInfo Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "Veltro");
    CMyCommandLineInfo info;
    ParseCommandLine(info, static_cast<int>(args.size()), args.data());
    return info;
}

// Both jobs together give invalid, but the project value is still stored.
TEST(CommandLine, BothJobsAreInvalidAndTheParametersTextKeepsEveryPart) {
    CMyCommandLineInfo info = Parse({"-auftrag", "p", "-ergebnis"});
    EXPECT_EQ(info.m_BatchInfo.m_nMode, CBatchInfo::invalid);
    EXPECT_STREQ(info.m_Parameters, " -auftrag p -ergebnis");
    EXPECT_STREQ(info.m_BatchInfo.m_ProjectPath, "p");
    EXPECT_FALSE(info.IsRunnableBatch());
}

// Flags in mixed case are recognised, and a path containing a space stays one value. An order job
// starts from a new document.
TEST(CommandLine, CompleteOrderJob) {
    CMyCommandLineInfo info = Parse({"-AUFTRAG", "/daten/Master", "-Eingabe", "/in/adressen 1.csv",
                                     "-ausgabe", "/out/a.vlt", "-nocrypt"});
    EXPECT_EQ(info.m_BatchInfo.m_nMode, CBatchInfo::createOrder);
    EXPECT_STREQ(info.m_BatchInfo.m_ProjectPath, "/daten/Master");
    EXPECT_STREQ(info.m_BatchInfo.m_InputPath, "/in/adressen 1.csv");
    EXPECT_STREQ(info.m_BatchInfo.m_OutputPath, "/out/a.vlt");
    EXPECT_TRUE(info.m_bNoCrypt);
    EXPECT_TRUE(info.IsRunnableBatch());
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

// A plain argument behind -ergebnis is not a value of that flag. It becomes the project file,
// opened by the shell command.
TEST(CommandLine, PlainParameterAfterErgebnisIsTheProjectFileToOpen) {
    CMyCommandLineInfo info =
        Parse({"-ergebnis", "/p/Projekt.vlt", "-eingabe", "r.txt", "-ausgabe", "o.csv"});
    EXPECT_EQ(info.m_BatchInfo.m_nMode, CBatchInfo::readResult);
    EXPECT_STREQ(info.m_strFileName, "/p/Projekt.vlt");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(info.IsRunnableBatch());
}

// The five cases in order: the input flag comes last and has no value; the output is missing; the
// master project is missing, because a flag behind -auftrag is not taken as its value; there is no
// job at all; the input is empty.
TEST(CommandLine, IncompleteRequests) {
    EXPECT_FALSE(Parse({"-ergebnis", "-ausgabe", "o", "-eingabe"}).IsRunnableBatch());
    EXPECT_FALSE(Parse({"-auftrag", "m", "-eingabe", "i"}).IsRunnableBatch());
    EXPECT_FALSE(Parse({"-auftrag", "-eingabe", "i", "-ausgabe", "o"}).IsRunnableBatch());
    EXPECT_FALSE(Parse({"-eingabe", "i", "-ausgabe", "o"}).IsRunnableBatch()); // no job at all
    EXPECT_FALSE(Parse({"-ergebnis", "-eingabe", "", "-ausgabe", "o"}).IsRunnableBatch());
}

// -minwin takes no value, so x.vlt is the file to open, and the second plain argument is dropped.
TEST(CommandLine, PlainParameterAfterMinwinIsTheFileToOpenNotAValue) {
    CMyCommandLineInfo info = Parse({"-minwin", "x.vlt", "y.vlt"});
    EXPECT_TRUE(info.m_bMinWin);
    EXPECT_STREQ(info.m_strFileName, "x.vlt"); // the first plain parameter wins
    EXPECT_TRUE(info.m_BatchInfo.m_InputPath.IsEmpty());
}

// "b" does not follow a flag that takes a value, so it becomes the file name and not a second
// input.
TEST(CommandLine, ValueIsTakenOnlyDirectlyBehindItsFlag) {
    CMyCommandLineInfo info = Parse({"-eingabe", "a", "b", "-ergebnis"});
    EXPECT_STREQ(info.m_BatchInfo.m_InputPath, "a");
    EXPECT_STREQ(info.m_strFileName, "b");
}

// An argument starting with '/' is a path, not a flag, so no job is set. Unknown flags and a lone
// '-' only end up in the text.
TEST(CommandLine, SlashBeginsAPathAndUnknownFlagsAreKeptInTheText) {
    CMyCommandLineInfo info = Parse({"/auftrag", "-x", "-"});
    EXPECT_EQ(info.m_BatchInfo.m_nMode, CBatchInfo::none);
    EXPECT_STREQ(info.m_strFileName, "/auftrag");
    EXPECT_STREQ(info.m_Parameters, " /auftrag -x -");
}

// UTF-8 arguments are stored as CP1252 bytes. A character outside CP1252 sets m_bUnrepresentable
// and makes the request unusable.
TEST(CommandLine, ArgumentsBecome1252AndForeignCharactersMakeTheRequestUnusable) {
    CMyCommandLineInfo info = Parse({"-ergebnis", "-eingabe", "/in/Größe.txt", "-ausgabe", "/o"});
    EXPECT_STREQ(info.m_BatchInfo.m_InputPath, "/in/Gr\xF6\xDF"
                                               "e.txt");
    EXPECT_TRUE(info.IsRunnableBatch());
    info = Parse({"-ergebnis", "-eingabe", "/in/\xE6\x97\xA5.txt", "-ausgabe", "/o"});
    EXPECT_TRUE(info.m_bUnrepresentable);
    EXPECT_FALSE(info.IsRunnableBatch());
}

} // namespace
