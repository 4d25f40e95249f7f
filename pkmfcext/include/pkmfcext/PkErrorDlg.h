#pragma once
// CPkErrorDlg: the error dialog with a process-wide table of additional texts per
// error code. The dialog itself comes from the user interface through a handler; the
// two "ERR: " log lines are written in every case. In batch mode (see PkMessageBox.h)
// and without a handler nothing is shown, so a script never waits for the dialog.
#include <string>

class CPkErrorDlg {
public:
    // Shows the header ("Es ist der Fehler <code> aufgetreten." and the code's
    // additional text) and the text, both with CR LF line ends (1252).
    using Handler = void (*)(const char* header, const char* text);

    virtual ~CPkErrorDlg() = default;

    static void AddMessage(int code, const std::string& text);
    static void ClearMessage(int code);
    static void ClearAllMessages();
    // The additional text of a code; empty when there is none.
    static std::string Message(int code);

    static void ShowError(int code, const char* text);
    // The text comes from a string resource; an unknown id gives an empty text.
    static void ShowError(int code, unsigned resourceId);

    // Installs the dialog (null removes it) and returns the one installed before.
    static Handler SetHandler(Handler handler);
};
