/*
 * Tests CUserSettings, an ini store in the user's configuration directory. Values survive Save and
 * Load, section and key names match regardless of case, missing values give the caller's default,
 * and deletion works per value or per section. SetUp points XDG_CONFIG_HOME at the test directory
 * so the file lands there, and TearDown restores the old value. The last test forks a child under
 * a file size limit to check that a failed save leaves the old file and no temporary file.
 */
#include "TestDir.h"

#include <pkmfcext/UserSettings.h>
#include <pktools/PkCp1252.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

class UserSettingsTest : public CTestDir {
protected:
    void SetUp() override {
        CTestDir::SetUp();
        // getenv may return null, so an unset variable is kept as empty text, and TearDown then
        // sets it to empty rather than removing it.
        m_OldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", m_Dir.c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_CONFIG_HOME", m_OldXdg.c_str(), 1);
        CTestDir::TearDown();
    }
    std::string IniPath() const { return PathOf("Norvane/Veltro.ini"); }
    std::string m_OldXdg;
};

TEST_F(UserSettingsTest, ValuesSurviveSaveAndLoadInTheConfigDirectory) {
    CUserSettings settings("Norvane", "Veltro");
    // Path is known before Load: it lies under XDG_CONFIG_HOME, in a directory named by the first
    // argument, with the second argument plus .ini as the file name.
    EXPECT_EQ(std::string(settings.Path()), IniPath());
    // Load succeeds when no file exists yet and gives an empty store.
    ASSERT_TRUE(settings.Load());
    settings.SetString("User", "Straße"_cp, "Hauptstraße 1"_cp);
    settings.SetString("Settings", "URL-Upload", "https://example.org/a?x=1&y=2");
    settings.SetInt("Settings", "AccessVersion", -1);
    ASSERT_TRUE(settings.Save());

    CUserSettings again("Norvane", "Veltro");
    ASSERT_TRUE(again.Load());
    EXPECT_STREQ(again.GetString("User", "Straße"_cp), "Hauptstraße 1"_cp);
    // Section and key are given in a different case than stored and still match.
    EXPECT_STREQ(again.GetString("settings", "url-upload"), "https://example.org/a?x=1&y=2");
    EXPECT_EQ(again.GetInt("Settings", "AccessVersion", 5), -1);
}

TEST_F(UserSettingsTest, MissingValuesGiveTheDefaultButStoredEmptyTextStaysEmpty) {
    CUserSettings settings("Norvane", "Veltro");
    ASSERT_TRUE(settings.Load());
    EXPECT_STREQ(settings.GetString("Settings", "KeyFile", "default"), "default");
    settings.SetString("Settings", "KeyFile", "");
    // An empty Count is stored but has no number in it, so GetInt returns the default 4.
    settings.SetString("Settings", "Count", "");
    EXPECT_STREQ(settings.GetString("Settings", "KeyFile", "default"), "");
    EXPECT_STREQ(settings.GetString("Settings", "Other", "default"), "default");
    EXPECT_EQ(settings.GetInt("Settings", "Count", 4), 4);
    EXPECT_EQ(settings.GetInt("Nowhere", "Count", 4), 4);
    EXPECT_TRUE(settings.Exists("Settings", "KeyFile"));
    EXPECT_FALSE(settings.Exists("Settings", "Other"));
}

TEST_F(UserSettingsTest, DeletingAKeyRemovesAllItsValues) {
    CUserSettings settings("Norvane", "Veltro");
    settings.SetString("Projects", "Number", "2");
    settings.SetString("Projects", "Project0_Dir", "/a");
    settings.SetString("User", "Name", "Meier");
    // The section name differs in case from the stored one, and the whole section goes with all
    // its values.
    settings.DeleteKey("projects");
    settings.DeleteValue("User", "NAME");
    EXPECT_FALSE(settings.Exists("Projects", "Number"));
    EXPECT_FALSE(settings.Exists("Projects", "Project0_Dir"));
    EXPECT_FALSE(settings.Exists("User", "Name"));
}

TEST_F(UserSettingsTest, ConfigDirectoryFallsBackToHome) {
    setenv("HOME", m_Dir.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    // With no XDG_CONFIG_HOME the file goes under .config in HOME.
    EXPECT_EQ(std::string(CUserSettings::DefaultPath("Norvane", "Veltro")),
              PathOf(".config/Norvane/Veltro.ini"));
    setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored as the standard says
    EXPECT_EQ(std::string(CUserSettings::DefaultPath("Norvane", "Veltro")),
              PathOf(".config/Norvane/Veltro.ini"));
}

TEST_F(UserSettingsTest, FileThatCannotBeReadIsReportedAndGivesAnEmptyStore) {
    // A directory at the file's place makes Load fail, leaves the store empty and makes Save fail
    // too.
    std::filesystem::create_directories(IniPath()); // a directory where the file should be
    CUserSettings settings("Norvane", "Veltro");
    EXPECT_FALSE(settings.Load());
    EXPECT_FALSE(settings.Exists("User", "Name"));
    EXPECT_FALSE(settings.Save());
}

// A write that fails half-way (the file size limit stands in for a full disk) leaves
// the old settings file as it was and no temporary file behind.
TEST_F(UserSettingsTest, FailedWriteLeavesTheOldFileIntact) {
    CUserSettings settings("Norvane", "Veltro");
    settings.SetString("User", "Name", "Meier");
    ASSERT_TRUE(settings.Save());
    std::string before = ReadFile(IniPath());

    // The child process takes the file size limit and the ignored signal, so this test process
    // keeps its normal limits.
    pid_t pid = fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write beyond the limit returns an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        // A 4096-byte limit against a 20000-byte value makes the save fail part-way.
        setrlimit(RLIMIT_FSIZE, &limit);
        CUserSettings child("Norvane", "Veltro");
        child.Load();
        child.SetString("User", "Name", std::string(20000, 'x').c_str());
        // Exit status 0 means Save reported the failure as expected; 1 means it claimed success.
        _exit(child.Save() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the oversized write was reported as success";
    EXPECT_EQ(ReadFile(IniPath()), before);
    int files = 0;
    // Only the settings file may remain as a regular file in the directory.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf("Norvane")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

} // namespace
