/*
 * Splits the command line into the file to open, the program's own flags and the batch request.
 * ParseCommandLine converts each argument to code page 1252, strips the leading "-" of a flag and
 * feeds it to ParseParam. CMyCommandLineInfo records every parameter, handles its own flags, puts
 * a plain value into the path the preceding flag asked for, and passes everything else to the base
 * class. For example "-auftrag /p/Master -eingabe a.txt -ausgabe b.txt" sets the create-order mode
 * and all three paths.
 */
#include "CommandLineInfo.h"

#include <pktools/PkEncoding.h>

#include <string>

void CCommandLineInfo::ParseParam(const char* param, bool flag, bool) {
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
}

void CCommandLineInfo::ParseParamFlag(const char*) {}

void CCommandLineInfo::ParseParamNotFlag(const char* param) {
    // Only the first plain parameter names the file; later plain parameters are ignored.
    if (!m_strFileName.IsEmpty())
        return;
    m_strFileName = param;
    m_nShellCommand = FileOpen;
}

void CMyCommandLineInfo::ParseParam(const char* param, bool flag, bool last) {
    m_Parameters += flag ? " -" : " ";
    m_Parameters += param;
    if (flag)
        ParseOwnFlag(param);
    else if (!TakeExpectedValue(param))
        CCommandLineInfo::ParseParam(param, flag, last);
    // A plain value satisfies or cancels whatever the previous flag expected, so a later plain
    // parameter falls through to the file name.
    if (!flag)
        m_bExpectProject = m_bExpectInput = m_bExpectOutput = false;
    m_bPreviousWasFlag = flag;
}

// A value counts only directly behind the flag that asked for it.
bool CMyCommandLineInfo::TakeExpectedValue(const char* param) {
    if (!m_bPreviousWasFlag)
        return false;
    CPkString* target = m_bExpectProject  ? &m_BatchInfo.m_ProjectPath
                        : m_bExpectInput  ? &m_BatchInfo.m_InputPath
                        : m_bExpectOutput ? &m_BatchInfo.m_OutputPath
                                          : nullptr;
    if (target)
        *target = param;
    return target != nullptr;
}

void CMyCommandLineInfo::ParseOwnFlag(const char* param) {
    CPkString name(param);
    if (name.CompareNoCase("minwin") == 0) {
        m_bMinWin = true;
    } else if (name.CompareNoCase("nocrypt") == 0) {
        m_bNoCrypt = true;
    } else if (name.CompareNoCase("auftrag") == 0) {
        m_BatchInfo.SetMode(CBatchInfo::createOrder);
        m_bExpectProject = true;
    } else if (name.CompareNoCase("ergebnis") == 0) {
        m_BatchInfo.SetMode(CBatchInfo::readResult);
    } else if (name.CompareNoCase("eingabe") == 0) {
        m_bExpectInput = true;
    } else if (name.CompareNoCase("ausgabe") == 0) {
        m_bExpectOutput = true;
    } else {
        CCommandLineInfo::ParseParam(param, true, false);
    }
}

bool CMyCommandLineInfo::IsRunnableBatch() const {
    return m_BatchInfo.IsComplete() && !m_bUnrepresentable;
}

void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        std::string param;
        // A failed conversion still parses the parameter but marks the whole command line, so
        // IsRunnableBatch refuses it.
        if (!Utf8ToCp1252(argv[i] ? argv[i] : "", param))
            info.m_bUnrepresentable = true;
        bool flag = !param.empty() && param[0] == '-';
        info.ParseParam(flag ? param.c_str() + 1 : param.c_str(), flag, i + 1 == argc);
    }
}
