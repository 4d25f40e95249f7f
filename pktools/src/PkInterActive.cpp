/*
 * Routes warnings, status text, yes/no questions and record-repair requests to function hooks held
 * in static members, so every caller shares one set of handlers. Each Set function installs a hook
 * and returns the one it replaced, which lets a caller restore the previous handler later. When
 * m_bQuiet is set or no hook is installed, each call falls back to a fixed answer instead of
 * asking: warnings and status text are dropped, YesNoMsg answers true, and both repair calls
 * return 0.
 */
#include <pktools/PkInterActive.h>

#include <utility>

bool CPkInterActive::m_bQuiet = false;
CPkInterActive::ShowWarningHook CPkInterActive::m_pfShowWarning = nullptr;
CPkInterActive::YesNoMsgHook CPkInterActive::m_pfYesNoMsg = nullptr;
CPkInterActive::ShowStatusHook CPkInterActive::m_pfShowStatus = nullptr;
CPkInterActive::RepairRecordHook CPkInterActive::m_pfRepairRecord = nullptr;
CPkInterActive::CorrectRepairHook CPkInterActive::m_pfCorrectRepair = nullptr;

CPkInterActive::CProgressDisplay::~CProgressDisplay() = default;

CPkInterActive::ShowWarningHook CPkInterActive::SetShowWarning(ShowWarningHook hook) {
    return std::exchange(m_pfShowWarning, hook);
}

CPkInterActive::YesNoMsgHook CPkInterActive::SetYesNoMsg(YesNoMsgHook hook) {
    return std::exchange(m_pfYesNoMsg, hook);
}

CPkInterActive::ShowStatusHook CPkInterActive::SetShowStatus(ShowStatusHook hook) {
    return std::exchange(m_pfShowStatus, hook);
}

CPkInterActive::RepairRecordHook CPkInterActive::SetRepairRecord(RepairRecordHook hook) {
    return std::exchange(m_pfRepairRecord, hook);
}

CPkInterActive::CorrectRepairHook CPkInterActive::SetCorrectRepair(CorrectRepairHook hook) {
    return std::exchange(m_pfCorrectRepair, hook);
}

void CPkInterActive::ShowWarning(const char* text) {
    if (!m_bQuiet && m_pfShowWarning)
        m_pfShowWarning(text);
}

bool CPkInterActive::YesNoMsg(const char* text) {
    // With no one to ask, the question counts as answered yes, so the caller carries on.
    if (m_bQuiet || !m_pfYesNoMsg)
        return true;
    return m_pfYesNoMsg(text);
}

void CPkInterActive::ShowStatus(const char* text) {
    if (!m_bQuiet && m_pfShowStatus)
        m_pfShowStatus(text);
}

int CPkInterActive::RepairRecord(const CPkString& message, CPkString& record, int& extra) {
    // Quiet mode or no hook returns 0 and leaves record and extra as they were.
    if (m_bQuiet || !m_pfRepairRecord)
        return 0;
    return m_pfRepairRecord(message, record, extra);
}

int CPkInterActive::CorrectRepair(CPkString& record) {
    if (m_bQuiet || !m_pfCorrectRepair)
        return 0;
    return m_pfCorrectRepair(record);
}
