#pragma once
// PkBatchMessageBox: every message to the user goes through here and is logged. In a
// batch run (and whenever no user interface has installed its handler) the default
// answer is taken without asking, so a script never waits for a dialog.

// Button sets and icons of the type argument; they combine with |.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Answers.
constexpr unsigned IDOK = 1;
constexpr unsigned IDCANCEL = 2;
constexpr unsigned IDABORT = 3;
constexpr unsigned IDRETRY = 4;
constexpr unsigned IDIGNORE = 5;
constexpr unsigned IDYES = 6;
constexpr unsigned IDNO = 7;

// What the user interface installs to show a message box: it gets the text with its
// line breaks (1252), the type and the help id, and returns the answer.
using PkMessageBoxHandler = unsigned (*)(const char* text, unsigned type, unsigned helpId);

// Ids 1000..1999 log as "H:<id>", 2000..2999 as "E:<id>". Returns the answer (IDOK ...);
// in batch mode, or without a handler, that is defaultResult.
unsigned PkBatchMessageBox(int id, unsigned defaultResult, const char* text, unsigned type = MB_OK,
                           unsigned helpId = 0);
// The same with the text of a string resource (see PkResources.h); an unknown id
// shows an empty text.
unsigned PkBatchMessageBox(int id, unsigned defaultResult, unsigned resourceId, unsigned type = MB_OK,
                           unsigned helpId = 0);

void PkBatchMessageBoxSetMode(bool batch);
bool PkBatchMessageBoxGetMode();
// Installs the handler (null removes it) and returns the one installed before.
PkMessageBoxHandler PkBatchMessageBoxSetHandler(PkMessageBoxHandler handler);
// "ok", "cancel", "abort", "retry", "ignore", "yes", "no" or "unknown".
const char* PkMessageBoxAnswerName(unsigned answer);
