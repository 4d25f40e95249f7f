/*
 * Keeps a process-wide table of additional texts per error code and reports errors. The header is
 * built from string resource 15 with the code and its additional text. Both header and body are
 * given CR LF line ends and passed to the installed handler, except in batch mode. Both are always
 * logged as "ERR: " lines with line breaks turned into ";". The table lives in a function-local
 * static, so it exists on first use.
 */
#include <pkmfcext/PkErrorDlg.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/PkResources.h>

#include <map>

namespace {

std::map<int, std::string>& Table() {
    static std::map<int, std::string> table;
    return table;
}

CPkErrorDlg::Handler g_pfHandler = nullptr;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // ("\n" into "\r\n") is not replaced again.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// "\n" becomes "\r\n" (a "\r\n" already there keeps its single "\r").
std::string WithCrLf(const std::string& text) {
    // Folding "\r\n" to "\n" first keeps an existing "\r\n" from becoming "\r\r\n".
    return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

std::string Header(int code) {
    CPkString header;
    // A code without an entry formats with an empty additional text.
    header.Format(PkLoadString(15), code, CPkErrorDlg::Message(code).c_str());
    return static_cast<const char*>(header);
}

} // namespace

void CPkErrorDlg::AddMessage(int code, const std::string& text) {
    Table()[code] = text;
}

void CPkErrorDlg::ClearMessage(int code) {
    // This keeps an entry with an empty text, or creates one for an unknown code. Message then
    // returns "", the same as for no entry.
    Table()[code].clear();
}

void CPkErrorDlg::ClearAllMessages() {
    Table().clear();
}

std::string CPkErrorDlg::Message(int code) {
    auto it = Table().find(code);
    return it == Table().end() ? std::string() : it->second;
}

void CPkErrorDlg::ShowError(int code, const char* text) {
    std::string header = Header(code);
    std::string body = WithCrLf(text ? text : "");
    // A batch run never waits for a dialog; the log lines carry the error there.
    if (g_pfHandler && !PkBatchMessageBoxGetMode())
        g_pfHandler(WithCrLf(header).c_str(), body.c_str());
    // The raw header may hold either line end, so both become ";" and the header stays one log
    // line.
    std::string headerLine = ReplaceAll(ReplaceAll(header, "\r\n", ";"), "\n", ";");
    _theLog << "ERR: " << headerLine.c_str() << CPkLog::endl;
    // The body already has CR LF ends after WithCrLf, so replacing "\r\n" alone is enough.
    _theLog << "ERR: " << ReplaceAll(body, "\r\n", ";").c_str() << CPkLog::endl;
}

void CPkErrorDlg::ShowError(int code, unsigned resourceId) {
    CPkString text = PkLoadString(resourceId);
    ShowError(code, static_cast<const char*>(text));
}

CPkErrorDlg::Handler CPkErrorDlg::SetHandler(Handler handler) {
    Handler previous = g_pfHandler;
    g_pfHandler = handler;
    return previous;
}
