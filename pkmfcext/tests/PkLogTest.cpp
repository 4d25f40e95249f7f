/*
 * Tests the global log _theLog. Each completed line gets a time stamp, new lines are appended to
 * the existing file, and text given through the _cp literal is read back as UTF-8. Output with no
 * open file is dropped. Messages strips the stamp from each line and marks any line without one,
 * so an unstamped line fails the comparison. TearDown closes the log because _theLog outlives each
 * test.
 */
#include "TestDir.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkCp1252.h>

#include <regex>

namespace {

class PkLogTest : public CTestDir {
protected:
    void SetUp() override {
        CTestDir::SetUp();
        m_Log = PathOf("Veltro.log");
    }
    void TearDown() override {
        _theLog.Close();
        CTestDir::TearDown();
    }
    std::string m_Log;
};

// Month abbreviation, two-digit day, four-digit year, then hh:mm:ss and " > "; group 1 is the
// message.
const std::regex kStampedLine(R"([A-Z][a-z]{2} \d{2} \d{4}, \d{2}:\d{2}:\d{2} > (.*))");

std::vector<std::string> Messages(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(content);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::regex_match(line, m, kStampedLine) ? m[1].str() : "UNSTAMPED:" + line);
    return lines;
}

TEST_F(PkLogTest, EveryLineIsStampedAndAppended) {
    WriteFile(m_Log, "Nov 01 2026, 10:00:00 > older line\n");
    _theLog.Open(m_Log.c_str());
    _theLog << "Version "
            << "1.0.0" << CPkLog::endl;
    _theLog << "Zahl " << -42L << " und " << 7 << CPkLog::endl;
    EXPECT_EQ(Messages(ReadFile(m_Log)),
              (std::vector<std::string>{"older line", "Version 1.0.0", "Zahl -42 und 7"}));
}

TEST_F(PkLogTest, PiecesBeforeOpenAndAfterCloseAreDiscarded) {
    // The log is not open yet, so this whole line is lost. The next piece, which has no endl, is
    // kept and starts the first written line.
    _theLog << "vor dem Öffnen" << CPkLog::endl;
    _theLog << "halbe Zeile ";
    _theLog.Open(m_Log.c_str());
    _theLog << "erste" << CPkLog::endl;
    // This unfinished piece is still pending when Close runs and never reaches the file, nor does
    // the line written after Close.
    _theLog << "nach dem ";
    _theLog.Close();
    _theLog << "Schließen" << CPkLog::endl;
    _theLog.Open(m_Log.c_str());
    _theLog << "zweite" << CPkLog::endl;
    EXPECT_EQ(Messages(ReadFile(m_Log)), (std::vector<std::string>{"halbe Zeile erste", "zweite"}));
}

TEST_F(PkLogTest, TextIsWrittenAsUtf8) {
    _theLog.Open(m_Log.c_str());
    _theLog << "Straße Größe"_cp << CPkLog::endl;
    EXPECT_EQ(Messages(ReadFile(m_Log)), std::vector<std::string>{"Straße Größe"});
}

TEST_F(PkLogTest, LineThatCannotBeWrittenIsLostWithoutHarm) {
    std::string unusable = PathOf("missing-dir/Veltro.log");
    // Opening a path inside a missing directory creates nothing, and the line is dropped without
    // an exception. A later Open of a usable path then works normally.
    _theLog.Open(unusable.c_str());
    _theLog << "verloren" << CPkLog::endl;
    EXPECT_FALSE(std::filesystem::exists(unusable));
    _theLog.Open(m_Log.c_str());
    _theLog << "danach" << CPkLog::endl;
    EXPECT_EQ(Messages(ReadFile(m_Log)), std::vector<std::string>{"danach"});
}

TEST(PkLogTime, EnglishMonthDayYearAndTwentyFourHourClock) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0. tm_isdst = -1 lets mktime decide daylight
    // saving, so the local time text matches the fields as set.
    t.tm_year = 2010 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = 21;
    t.tm_min = 49;
    t.tm_isdst = -1;
    EXPECT_EQ(CPkLog::TimeText(std::mktime(&t)), "Mar 10 2010, 21:49:00");
    t.tm_mon = 11;
    t.tm_mday = 7;
    // A single-digit day and hour are padded to two digits.
    t.tm_hour = 9;
    EXPECT_EQ(CPkLog::TimeText(std::mktime(&t)), "Dec 07 2010, 09:49:00");
}

} // namespace
