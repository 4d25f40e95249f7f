#pragma once
// Points the process log at a temporary file and reads back the messages of its lines.
#include "TestDir.h"

#include <pkmfcext/PkLog.h>

class CLogCapture : public CTestDir {
protected:
    void SetUp() override {
        CTestDir::SetUp();
        _theLog.Open(PathOf("test.log").c_str());
    }
    void TearDown() override {
        _theLog.Close();
        CTestDir::TearDown();
    }
    std::vector<std::string> LogMessages() const { return LogMessagesOf(PathOf("test.log")); }
};
