/*
 * Tests CStatusTexts reading a status file from the program directory. Z lines set the initial and
 * reset status numbers, and other lines, keyed by a type letter, map a status number to a text.
 * Read returns "" on success or an error text otherwise. ReadText writes the content as Stati.txt
 * and reads it with the same m_Texts each time, so a test can check that a new read drops earlier
 * tables.
 */
#include "TestEnvironment.h"

#include "StatusTexts.h"

#include <pktools/PkCp1252.h>

namespace {

class StatusTextsTest : public CTestEnvironment {
protected:
    CPkString ReadText(const std::string& content) {
        WriteFile(m_Program + "Stati.txt", content);
        return m_Texts.Read((m_Program + "Stati.txt").c_str());
    }
    CStatusTexts m_Texts;
};

TEST_F(StatusTextsTest, DefaultsApplyWhenTheFileSetsNothing) {
    ASSERT_STREQ(ReadText("# nur ein Kommentar\r\n\r\n"), "");
    EXPECT_EQ(m_Texts.InitialVerStat(), 9);
    EXPECT_EQ(m_Texts.InitialVerStatDiff(), 90);
    EXPECT_EQ(m_Texts.InitialErgStat(), 0);
    EXPECT_EQ(m_Texts.InitialErgStatPostfach(), 1);
    EXPECT_EQ(m_Texts.ResetVerStatDiff(), 0);
}

// A Z line names its setting with one letter in either case, and an unknown letter such as X is
// ignored rather than refused. Negative numbers are accepted. A fourth field on Z;E sets the
// post-office-box value, which otherwise stays 1.
TEST_F(StatusTextsTest, SettingLines) {
    ASSERT_STREQ(ReadText("Z;E;3\nZ;X;5\nz;a;7\nZ;N;91\nZ;I;-2\n"), "");
    EXPECT_EQ(m_Texts.InitialErgStat(), 3);
    EXPECT_EQ(m_Texts.InitialErgStatPostfach(), 1);
    EXPECT_EQ(m_Texts.InitialVerStat(), 7);
    EXPECT_EQ(m_Texts.InitialVerStatDiff(), 91);
    EXPECT_EQ(m_Texts.ResetVerStatDiff(), -2);
    ASSERT_STREQ(ReadText("Z;E;3;4\n"), "");
    EXPECT_EQ(m_Texts.InitialErgStat(), 3);
    EXPECT_EQ(m_Texts.InitialErgStatPostfach(), 4);
}

// Spaces around a line are trimmed, everything after the second semicolon is the text, and the
// type letter matches in either case. A later line for the same type and number replaces the
// earlier one. Lookup returns "(number) text", or "" for an unknown number or a letter with no
// table, such as Z.
TEST_F(StatusTextsTest, TextKeepsFurtherSemicolonsAndLaterLinesReplace) {
    ASSERT_STREQ(ReadText("  A;12;Text;mit;Semikolon  \r\na;3;alt\nA;3;neu\nn;55;Nicht pr\xFC"
                          "fbar\ne;1;Postfach\n"),
                 "");
    EXPECT_STREQ(m_Texts.Lookup('A', 12), "(12) Text;mit;Semikolon");
    EXPECT_STREQ(m_Texts.Lookup('a', 3), "(3) neu");
    EXPECT_STREQ(m_Texts.Lookup('N', 55), "(55) Nicht pr\xFC"
                                          "fbar");
    EXPECT_STREQ(m_Texts.Lookup('e', 1), "(1) Postfach");
    EXPECT_STREQ(m_Texts.Lookup('A', 4), "");
    EXPECT_STREQ(m_Texts.Lookup('Z', 12), "");
    EXPECT_STREQ(m_Texts.Lookup('E', 12), "");
}

// Reading stops at the first bad line and returns an error text quoting it. Lines before it stay
// in effect and lines after it are not read. A line of fewer than three fields is invalid, and an
// empty type letter is an invalid type.
TEST_F(StatusTextsTest, BadLinesStopReadingAndKeepWhatCameBefore) {
    EXPECT_STREQ(ReadText("A;1;eins\nQ;1;x\nA;2;zwei\n"), "Ungültiger Statustyp: Q;1;x"_cp);
    EXPECT_STREQ(m_Texts.Lookup('A', 1), "(1) eins");
    EXPECT_STREQ(m_Texts.Lookup('A', 2), "");
    EXPECT_STREQ(ReadText("A;1\n"), "Ungültige Zeile: A;1"_cp);
    EXPECT_STREQ(m_Texts.Lookup('A', 1), ""); // a new read starts with empty tables
    EXPECT_STREQ(ReadText(";1;x\n"), "Ungültiger Statustyp: ;1;x"_cp);
}

TEST_F(StatusTextsTest, MissingFileCannotBeOpened) {
    EXPECT_STREQ(m_Texts.Read((m_Program + "fehlt.txt").c_str()), "Die Datei kann nicht geöffnet werden."_cp);
}

// The shipped file is in code page 1252, so the expected texts are converted with _cp before
// comparing.
TEST_F(StatusTextsTest, ShippedFileReadsAndIsCodePage1252) {
    ASSERT_STREQ(m_Texts.Read(VELTRO_STATI), "");
    EXPECT_STREQ(m_Texts.Lookup('N', 55), "(55) Nicht prüfbar, sonstiges"_cp);
    EXPECT_STREQ(m_Texts.Lookup('A', 9), "(9) Noch nicht geprüft"_cp);
    EXPECT_FALSE(m_Texts.Lookup('E', 1).IsEmpty());
    EXPECT_EQ(m_Texts.InitialVerStat(), 9);
    EXPECT_EQ(m_Texts.InitialVerStatDiff(), 90);
    EXPECT_EQ(m_Texts.InitialErgStatPostfach(), 1);
}

} // namespace
