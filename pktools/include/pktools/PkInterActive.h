#pragma once
// CPkInterActive: the process-wide hooks through which the UI-free libraries ask the user
// (warnings, yes/no questions, status texts, record repair). The application installs
// handlers at start-up; with none installed (batch runs, tests) every call takes its
// default answer at once, so no library call ever waits for a person.
#include <pktools/PkString.h>

class CPkInterActive {
public:
    // Implemented by the application (a progress bar); the readers only report to it.
    class CProgressDisplay {
    public:
        virtual ~CProgressDisplay();
        virtual void SetTotal(long bytes) = 0;
        virtual void SetPosition(long bytes) = 0;
    };

    using ShowWarningHook = void (*)(const char* text);
    using YesNoMsgHook = bool (*)(const char* text);
    using ShowStatusHook = void (*)(const char* text);
    // Shows message, lets the user edit record; 1 = repaired, 2 = skip the record (extra:
    // bytes of the file the repaired record swallowed), anything else = give up.
    using RepairRecordHook = int (*)(const CPkString& message, CPkString& record, int& extra);
    // Called when a repaired record is still wrong; nonzero = corrected again, 0 = give up.
    using CorrectRepairHook = int (*)(CPkString& record);

    static void SetQuiet(bool quiet) { m_bQuiet = quiet; }
    static bool IsQuiet() { return m_bQuiet; }

    // Each setter installs a hook (null removes it) and returns the one installed before,
    // so that a dialog can install a hook for its own run and restore the old one.
    static ShowWarningHook SetShowWarning(ShowWarningHook hook);
    static YesNoMsgHook SetYesNoMsg(YesNoMsgHook hook);
    static ShowStatusHook SetShowStatus(ShowStatusHook hook);
    static RepairRecordHook SetRepairRecord(RepairRecordHook hook);
    static CorrectRepairHook SetCorrectRepair(CorrectRepairHook hook);

    // Does nothing when quiet or without hook.
    static void ShowWarning(const char* text);
    // True (yes) when quiet or without hook, else the hook's answer.
    static bool YesNoMsg(const char* text);
    // Does nothing when quiet or without hook; a null text ends a long-running status.
    static void ShowStatus(const char* text);
    // 0 (give up) when quiet or without hook, else the hook's result.
    static int RepairRecord(const CPkString& message, CPkString& record, int& extra);
    // 0 (give up) when quiet or without hook, else the hook's result.
    static int CorrectRepair(CPkString& record);

private:
    static bool m_bQuiet;
    static ShowWarningHook m_pfShowWarning;
    static YesNoMsgHook m_pfYesNoMsg;
    static ShowStatusHook m_pfShowStatus;
    static RepairRecordHook m_pfRepairRecord;
    static CorrectRepairHook m_pfCorrectRepair;
};
