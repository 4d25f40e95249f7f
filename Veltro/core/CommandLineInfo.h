#pragma once
// The command line: CCommandLineInfo keeps what every start understands (the project
// file to open); CMyCommandLineInfo adds the options and batch jobs of this program.
// A flag begins with "-"; a parameter that begins with "/" is a path.
#include "BatchInfo.h"

#include <pktools/PkString.h>

class CCommandLineInfo {
public:
    enum shellCommand { FileNew = 0, FileOpen = 1 };

    virtual ~CCommandLineInfo() = default;

    // Called once per parameter; param is 1252 text without the leading "-" of a flag.
    virtual void ParseParam(const char* param, bool flag, bool last);

    CPkString m_strFileName;
    shellCommand m_nShellCommand = FileNew;
    // A parameter could not be represented in the program's code page (it is then
    // passed on with "?" in place of the foreign characters and must not be used).
    bool m_bUnrepresentable = false;

protected:
    // Unknown flags are ignored; the first plain parameter is the file to open.
    void ParseParamFlag(const char* param);
    void ParseParamNotFlag(const char* param);
};

class CMyCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* param, bool flag, bool last) override;
    // The request may run: a batch job that is complete and every parameter usable.
    bool IsRunnableBatch() const;

    CPkString m_Parameters; // every parameter, each behind " -" (flag) or " " (plain)
    bool m_bPreviousWasFlag = false;
    bool m_bMinWin = false;
    bool m_bNoCrypt = false;
    CBatchInfo m_BatchInfo;
    bool m_bExpectProject = false;
    bool m_bExpectInput = false;
    bool m_bExpectOutput = false;

private:
    bool TakeExpectedValue(const char* param);
    void ParseOwnFlag(const char* param);
};

// Hands every argument (UTF-8, argv[1] onwards) to info.ParseParam.
void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const argv[]);
