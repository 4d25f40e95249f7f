/*
 * Tests the program-directory helpers against the temporary directories that CTestEnvironment
 * makes for each test. It covers log rotation at a size limit, the one-line message log, how the
 * program directory is found, adding a scheme to page addresses, and the recent-file list's round
 * trip through the user settings. The fixture points VELTRO_PROGRAM_DIR at m_Program, so files the
 * code writes land there and are read back with ReadFile.
 */
#include "TestEnvironment.h"

#include "PageAddresses.h"
#include "ProgramFiles.h"
#include "RecentFileList.h"

#include <pkmfcext/UserSettings.h>

namespace {

using ProgramFilesTest = CTestEnvironment;

// RotateLogFile moves the log to ".bak" only when it is strictly larger than the limit. 1000000
// bytes at a limit of 1000000 stays and returns false, while 1000001 bytes is moved and returns
// true.
TEST_F(ProgramFilesTest, LogOfExactlyTheLimitStaysOneByteMoreIsMoved) {
    std::string log = m_Program + "Veltro.log";
    WriteFile(log, std::string(1000000, 'x'));
    EXPECT_FALSE(RotateLogFile(log.c_str(), 1000000));
    EXPECT_TRUE(std::filesystem::exists(log));
    EXPECT_FALSE(std::filesystem::exists(log + ".bak"));

    // A backup that already exists must be replaced by the rotation, as its size of 1000001
    // afterwards shows.
    WriteFile(log + ".bak", "older backup");
    WriteFile(log, std::string(1000001, 'y'));
    EXPECT_TRUE(RotateLogFile(log.c_str(), 1000000));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(std::filesystem::file_size(log + ".bak"), 1000001u);
}

TEST_F(ProgramFilesTest, MessageLogHoldsStatusAndTimeInOneLine) {
    std::tm t{};
    t.tm_year = 110;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = 9;
    t.tm_min = 49;
    // A value of -1 lets mktime decide daylight saving itself, so the written clock time matches
    // the fields set above.
    t.tm_isdst = -1;
    ASSERT_TRUE(WriteMessageLog(m_Program.c_str(), -1, std::mktime(&t)));
    EXPECT_EQ(ReadFile(m_Program + "message.log"), "-1;Mar 10 2010, 09:49:00\r\n");
    // A second write replaces the file's one line rather than adding a line.
    ASSERT_TRUE(WriteMessageLog(m_Program.c_str(), 1, std::mktime(&t)));
    EXPECT_EQ(ReadFile(m_Program + "message.log"), "1;Mar 10 2010, 09:49:00\r\n");
    // When the directory is missing, the write returns false.
    EXPECT_FALSE(WriteMessageLog((m_Program + "fehlt/").c_str(), 1, std::mktime(&t)));
}

TEST_F(ProgramFilesTest, ProgramDirectoryComesFromTheEnvironmentOrTheExecutable) {
    // The variable is given without a trailing slash, yet the result equals m_Program, which ends
    // in "/".
    setenv("VELTRO_PROGRAM_DIR", (m_Root / "program").c_str(), 1);
    EXPECT_EQ(std::string(ProgramDirectory()), m_Program);
    unsetenv("VELTRO_PROGRAM_DIR");
    // With the variable unset, the directory of the running executable, found through
    // /proc/self/exe, is expected, again ending in "/".
    std::string own = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(std::string(ProgramDirectory()), own);
}

TEST(PageAddresses, SchemeIsAddedOnlyWhereMissing) {
    EXPECT_STREQ(CompletePageAddress("service.example/upload"), "http://service.example/upload");
    EXPECT_STREQ(CompletePageAddress("https://service.example"), "https://service.example");
    EXPECT_STREQ(CompletePageAddress("http://service.example"), "http://service.example");
    EXPECT_STREQ(CompletePageAddress("HTTPS://service.example"), "HTTPS://service.example");
    EXPECT_STREQ(CompletePageAddress("https:/x"), "http://https:/x");
    EXPECT_STREQ(CompletePageAddress(""), "http://");
}

// The list keeps at most four entries, newest first. Adding /b.vlt again moves it to the front
// instead of duplicating it, the empty name is ignored, and /a.vlt drops out when /e.vlt arrives.
TEST_F(ProgramFilesTest, RecentFilesKeepTheNewestFour) {
    CUserSettings settings(SettingsPath().c_str());
    CRecentFileList list;
    for (const char* file : {"/a.vlt", "/b.vlt", "/c.vlt", "/d.vlt", "/b.vlt", "/e.vlt", ""})
        list.Add(file);
    list.Save(settings);
    CRecentFileList loaded;
    loaded.Load(settings);
    std::vector<std::string> files(loaded.Files().begin(), loaded.Files().end());
    EXPECT_EQ(files, (std::vector<std::string>{"/e.vlt", "/b.vlt", "/d.vlt", "/c.vlt"}));
    EXPECT_STREQ(settings.GetString("Recent File List", "File1"), "/e.vlt");
}

} // namespace
