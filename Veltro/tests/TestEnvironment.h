#pragma once
// A temporary program directory and settings directory per test, set as
// VELTRO_PROGRAM_DIR and XDG_CONFIG_HOME, with helpers to read what a run left there.
#include "TestDir.h"

#include <pkmfcext/PkLog.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

class CTestEnvironment : public CTestDir {
protected:
    void SetUp() override {
        CTestDir::SetUp();
        m_Root = m_Dir;
        std::filesystem::create_directories(m_Root / "program");
        std::filesystem::create_directories(m_Root / "config");
        m_Program = (m_Root / "program").string() + "/";
        m_Config = (m_Root / "config").string();
        setenv("VELTRO_PROGRAM_DIR", m_Program.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_Config.c_str(), 1);
    }
    void TearDown() override {
        _theLog.Close();
        CTestDir::TearDown();
    }

    void InstallStatusTexts() const {
        std::filesystem::copy_file(VELTRO_STATI, m_Program + "Stati.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string SettingsPath() const { return m_Config + "/Norvane/Veltro.ini"; }
    std::vector<std::string> LogMessages() const { return LogMessagesOf(m_Program + "Veltro.log"); }
    bool LogHas(const std::string& message) const {
        std::vector<std::string> lines = LogMessages();
        return std::find(lines.begin(), lines.end(), message) != lines.end();
    }
    // The status of "message.log", after checking the line's form; -99 when it is missing.
    int MessageLogStatus() const {
        std::string content = ReadFile(m_Program + "message.log");
        if (content.empty())
            return -99;
        static const std::regex form(R"((-?\d+);[A-Z][a-z]{2} \d{2} \d{4}, \d{2}:\d{2}:\d{2}\r\n)");
        EXPECT_TRUE(std::regex_match(content, form)) << content;
        return std::atoi(content.c_str());
    }

    std::filesystem::path m_Root;
    std::string m_Program;
    std::string m_Config;
};
