/*
 * Tests the version stamp of a project file. InitConfigFile writes the program's version section
 * into a fresh Projekt.vlt. CheckConfigFile accepts a file whose stamped version is not newer than
 * the program's and refuses one that has no stamp or a newer one. Accepts writes the given content
 * as Kunde1/Projekt.vlt under the test root and checks it with a new CVLTProjectConfig.
 */
#include "TestEnvironment.h"

#include "VLTProjectConfig.h"

namespace {

class VLTProjectConfigTest : public CTestEnvironment {
protected:
    void SetUp() override {
        CTestEnvironment::SetUp();
        std::filesystem::create_directories(m_Root / "Kunde1");
    }
    std::string FilePath() const { return (m_Root / "Kunde1" / "Projekt.vlt").string(); }
    bool Accepts(const std::string& content) {
        WriteFile(FilePath(), content);
        CVLTProjectConfig config(m_Root.c_str(), "Kunde1");
        return config.CheckConfigFile();
    }
    static std::string Stamp(int high, int middle, int low) {
        return "[Norvane Veltro]\nVersionHigh=" + std::to_string(high) +
               "\nVersionMiddle=" + std::to_string(middle) + "\nVersionLow=" + std::to_string(low) + "\n";
    }
};

TEST_F(VLTProjectConfigTest, NewFileIsStampedAndAcceptedAgain) {
    // The root is given with a trailing slash here and without one elsewhere, and both must reach
    // the same file.
    CVLTProjectConfig config((m_Root.string() + "/").c_str(), "Kunde1");
    config.SetValue("Document", "state", 3);
    ASSERT_TRUE(config.InitConfigFile());
    std::string written = ReadFile(FilePath());
    EXPECT_NE(written.find("[Norvane Veltro]\r\nVersionHigh=1\r\nVersionMiddle=2\r\nVersionLow=0\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("[FilterConfig]\r\nNewState=1\r\n"), std::string::npos);
    EXPECT_EQ(written.find("state"), std::string::npos); // emptied before stamping

    CVLTProjectConfig reopened(m_Root.c_str(), "Kunde1");
    EXPECT_TRUE(reopened.CheckConfigFile());
}

// Versions compare from the highest field down: 1.1.9 and 0.9.9 are older than 1.2.0 and accepted,
// while 1.2.1 is newer and refused.
TEST_F(VLTProjectConfigTest, OlderAndEqualVersionsAreAcceptedNewerRefused) {
    EXPECT_TRUE(Accepts(Stamp(1, 1, 9)));
    EXPECT_TRUE(Accepts(Stamp(1, 2, 0)));
    EXPECT_TRUE(Accepts(Stamp(0, 9, 9)));
    EXPECT_FALSE(Accepts(Stamp(1, 2, 1)));
    EXPECT_FALSE(Accepts(Stamp(1, 3, 0)));
    EXPECT_FALSE(Accepts(Stamp(2, 0, 0)));
}

// A missing VersionLow is refused when the first two fields equal the program's. At 1.1 the
// version is older whatever follows, and the section name matches in any case.
TEST_F(VLTProjectConfigTest, FileWithoutStampOrIncompleteStampIsRefused) {
    EXPECT_FALSE(Accepts("[Document]\nstate=1\n"));
    EXPECT_FALSE(Accepts("[Norvane Veltro]\nVersionHigh=1\nVersionMiddle=2\n"));
    EXPECT_TRUE(
        Accepts("[norvane veltro]\nVersionHigh=1\nVersionMiddle=1\n")); // 1.1 is older whatever follows
}

TEST_F(VLTProjectConfigTest, MissingFileIsRefused) {
    CVLTProjectConfig config(m_Root.c_str(), "Fehlt");
    EXPECT_FALSE(config.CheckConfigFile());
}

} // namespace
