/*
 * Tests CProjectConfig through its smallest subclass. The path is joined from directory, name and
 * file name, with a separator added only where one is missing. Values live in sections and are
 * read with a default that depends on the type. A written file reads back, copies are independent
 * of each other, and one section can be copied from another config. Tests that write files use
 * CTestDir's temporary directory.
 */
#include "TestDir.h"

#include <pkmfcext/ProjectConfig.h>

namespace {

// The smallest concrete project file: no stamp, every file accepted.
class CPlainProjectConfig : public CProjectConfig {
public:
    using CProjectConfig::CProjectConfig;
    // Init empties all sections and writes the empty file, so a new project starts blank.
    bool InitConfigFile() override {
        Clear();
        return WriteConfigFile();
    }
    // Checking only reads the file back; no stamp is verified.
    bool CheckConfigFile() override { return ReadConfigFile(); }
};

using ProjectConfigTest = CTestDir;

TEST(ProjectConfigPath, SeparatorIsAddedOnlyWhereMissing) {
    EXPECT_STREQ(CPlainProjectConfig("/daten/", "Kunde1", "Projekt.vlt").GetPath(),
                 "/daten/Kunde1/Projekt.vlt");
    EXPECT_STREQ(CPlainProjectConfig("/daten", "Kunde1", "Projekt.vlt").GetPath(),
                 "/daten/Kunde1/Projekt.vlt");
    EXPECT_STREQ(CPlainProjectConfig("/daten", "Kunde1/", "Projekt.vlt").GetPath(),
                 "/daten/Kunde1/Projekt.vlt");
    // An empty directory is the current one, never the root of the file system.
    EXPECT_STREQ(CPlainProjectConfig("", "Kunde1", "Projekt.vlt").GetPath(), "Kunde1/Projekt.vlt");
}

TEST(ProjectConfigValues, MissingTextIsEmptiedMissingNumberKeepsTheDefault) {
    CPlainProjectConfig config("/d", "n", "Projekt.vlt");
    config.SetValue("Document", "state", 2);
    CPkString text("vorbelegt");
    // A missing key in an existing section, and later a missing section, both set the text to
    // empty instead of leaving the preset value.
    config.GetValue("Document", "AuftragsID", text);
    EXPECT_STREQ(text, "");
    text = "vorbelegt";
    config.GetValue("Fehlt", "AuftragsID", text);
    EXPECT_STREQ(text, "");
    int number = -1;
    // For a number a missing key leaves the variable untouched, so the preset -1 survives.
    config.GetValue("Document", "InputFilterType", number);
    EXPECT_EQ(number, -1);
    config.GetValue("Fehlt", "state", number);
    EXPECT_EQ(number, -1);
    config.GetValue("Document", "state", number);
    EXPECT_EQ(number, 2);
}

TEST_F(ProjectConfigTest, WrittenFileIsReadBackAndCopiesAreIndependent) {
    std::filesystem::create_directories(m_Dir / "Kunde1");
    CPlainProjectConfig config(m_Dir.c_str(), "Kunde1", "Projekt.vlt");
    config.SetValue("Document", "ProjectID", "2026120700001");
    config.SetValue("InputFilter", "Delimiter", ";");
    ASSERT_TRUE(config.WriteConfigFile());

    CPlainProjectConfig read(m_Dir.c_str(), "Kunde1", "Projekt.vlt");
    ASSERT_TRUE(read.CheckConfigFile());
    CPkString value;
    read.GetValue("Document", "ProjectID", value);
    EXPECT_STREQ(value, "2026120700001");

    // The copy gets its own name and values: renaming it and deleting its section leave read
    // unchanged.
    CPlainProjectConfig copy = read;
    copy.SetName("Kunde2");
    copy.DeleteSection("InputFilter");
    EXPECT_STREQ(read.GetName(), "Kunde1");
    read.GetValue("InputFilter", "Delimiter", value);
    EXPECT_STREQ(value, ";");
    // After SetName the copy's path points to Kunde2, where no file exists, so reading fails.
    EXPECT_FALSE(copy.ReadConfigFile()); // Kunde2 has no file
}

TEST(ProjectConfigSections, CopySectionReplacesOneSectionAndIgnoresNull) {
    CPlainProjectConfig master("/d", "m", "Projekt.vlt"), child("/d", "c", "Projekt.vlt");
    master.SetValue("OutputFilter", "Format", 4);
    child.SetValue("OutputFilter", "Old", 1);
    // A null source is ignored and the section keeps its value.
    child.CopySection(nullptr, "OutputFilter");
    int old = 0;
    child.GetValue("OutputFilter", "Old", old);
    EXPECT_EQ(old, 1);
    // Copying replaces the whole section, so Old is gone and the preset 0 survives the read.
    child.CopySection(&master, "OutputFilter");
    int format = 0;
    old = 0;
    child.GetValue("OutputFilter", "Format", format);
    child.GetValue("OutputFilter", "Old", old);
    EXPECT_EQ(format, 4);
    EXPECT_EQ(old, 0);
}

} // namespace
