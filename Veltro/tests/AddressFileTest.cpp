// Choosing the address file, recognising its format, and the guard over the settings
// that an order file was made from.
#include "AddressFile.h"
#include "LogCapture.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkMessageBox.h>

#include <gtest/gtest.h>

// Batch message-box mode sends messages to the log instead of dialogs, which lets the tests read
// them back. The project directory path ends in a slash because the tests join file names straight
// onto it.
class AddressFile : public CLogCapture {
protected:
    void SetUp() override {
        CLogCapture::SetUp();
        PkBatchMessageBoxSetMode(true);
        std::filesystem::create_directories(m_Dir / "projekt");
        m_Project = PathOf("projekt") + "/";
    }
    std::string m_Project;
};

// Choose copies the picked file into the project directory and records its bare name and its
// source directory, with a trailing slash. Picking the same path again returns unchanged without
// copying, so the hand-edited copy survives. Picking another file removes the old copy.
TEST_F(AddressFile, ChoosingCopiesReplacesAndIgnoresTheSamePath) {
    WriteFile(PathOf("in/a.csv"), "Name;Ort\r\nA;B\r\n");
    WriteFile(PathOf("in/b.csv"), "Name;Ort\r\nC;D\r\n");
    CAddressFile file;
    ASSERT_EQ(file.Choose(PathOf("in/a.csv").c_str(), m_Project.c_str()), CAddressFile::chosen);
    EXPECT_EQ(ReadFile(m_Project + "a.csv"), "Name;Ort\r\nA;B\r\n");
    EXPECT_STREQ(file.m_FileName, "a.csv");
    EXPECT_STREQ(file.m_LastDirectory, (PathOf("in") + "/").c_str());
    // The copy is changed by hand: choosing the same file again must not copy anew.
    WriteFile(m_Project + "a.csv", "kept");
    EXPECT_EQ(file.Choose(PathOf("in/a.csv").c_str(), m_Project.c_str()), CAddressFile::unchanged);
    EXPECT_EQ(ReadFile(m_Project + "a.csv"), "kept");
    ASSERT_EQ(file.Choose(PathOf("in/b.csv").c_str(), m_Project.c_str()), CAddressFile::chosen);
    EXPECT_FALSE(std::filesystem::exists(m_Project + "a.csv"));
    EXPECT_TRUE(std::filesystem::exists(m_Project + "b.csv"));
}

// A failed choice keeps both the recorded name and the earlier copy. Only the last log entry is
// checked, and only its prefix, because text may follow the message.
TEST_F(AddressFile, MissingFileIsReportedAndChangesNothing) {
    CAddressFile file;
    file.m_FileName = "old.csv";
    WriteFile(m_Project + "old.csv", "x");
    EXPECT_EQ(file.Choose(PathOf("nowhere.csv").c_str(), m_Project.c_str()), CAddressFile::failed);
    EXPECT_STREQ(file.m_FileName, "old.csv");
    EXPECT_TRUE(std::filesystem::exists(m_Project + "old.csv"));
    std::vector<std::string> log = LogMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("E:2025 Die angegebene Datei kann nicht ge\xC3\xB6"
                               "ffnet werden.",
                               0),
              0u);
}

// Fifty lines of five semicolon-separated fields give detection enough lines to work with. Format
// 0 asks for detection, and any other format is returned as given. A file that is absent yields
// -1.
TEST_F(AddressFile, RecognisesADelimitedFileOrTakesThePickedFormat) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text +=
            "Meier;Anna;1234" + std::to_string(i % 10) + ";Berlin;Hauptstrasse " + std::to_string(i) + "\r\n";
    WriteFile(m_Project + "k.csv", text);
    CAddressFile file;
    file.m_FileName = "k.csv";
    PKFILELAYOUT layout;
    EXPECT_EQ(file.Recognise(m_Project.c_str(), 0, layout), CPkFile::textvar);
    EXPECT_EQ(layout.cDelimiter, ';');
    EXPECT_EQ(file.Recognise(m_Project.c_str(), CPkFile::dbase3, layout), CPkFile::dbase3);
    file.m_FileName = "fehlt.csv";
    EXPECT_EQ(file.Recognise(m_Project.c_str(), 0, layout), -1);
}

// The argument decides the reaction. 1 passes without a message, 2 passes with hint H:1006, and 3
// is refused with E:2033. Exactly two log lines prove that 1 logged nothing.
TEST_F(AddressFile, GuardAsksAfterAnOrderAndRefusesAfterAResult) {
    EXPECT_TRUE(OrderSettingsMayChange(1));
    EXPECT_TRUE(OrderSettingsMayChange(2));
    EXPECT_FALSE(OrderSettingsMayChange(3));
    std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("H:1006 Zu diesem Projekt wurde schon eine Auftragsdatei erstellt.", 0), 0u);
    EXPECT_EQ(log[1].rfind("E:2033 Zu diesem Projekt wurde schon eine Ergebnisdatei eingespielt.", 0), 0u);
}

// A key planted under EntryStructure before Save reads back empty afterwards. Save therefore
// rewrites that section rather than merging into it, while name, original path and format survive
// the round trip.
TEST_F(AddressFile, SettingsRoundTripThroughTheProjectFile) {
    CAddressFile file;
    file.m_FileName = "k.csv";
    file.m_OriginalFile = "/daten/k.csv";
    file.m_nFileFormat = 4;
    CVLTProjectConfig config(m_Project.c_str(), "");
    config.SetValue("EntryStructure", "Stale", "x");
    file.Save(config);
    CAddressFile back;
    back.Load(config);
    EXPECT_STREQ(back.m_FileName, "k.csv");
    EXPECT_STREQ(back.m_OriginalFile, "/daten/k.csv");
    EXPECT_EQ(back.m_nFileFormat, 4);
    CPkString stale;
    config.GetValue("EntryStructure", "Stale", stale);
    EXPECT_STREQ(stale, "");
}
