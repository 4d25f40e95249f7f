/*
 * Every message to the user goes through the text overload, which writes it to the log as one line
 * with its id prefix and answer. It asks the installed handler for the answer only when batch mode
 * is off and a handler is set; otherwise it returns the caller's default. The mode and the handler
 * are process-wide values changed only by the two setters. The resource overload loads the text
 * and passes it on.
 */
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/PkResources.h>

#include <string>

namespace {

bool g_bBatch = false;
PkMessageBoxHandler g_pfHandler = nullptr;

// Ids outside 1000..2999 get no prefix, so their log line starts with the blank that comes before
// the text.
void LogIdPrefix(int id) {
    if (id >= 1000 && id < 2000)
        _theLog << "H:" << id;
    else if (id >= 2000 && id < 3000)
        _theLog << "E:" << id;
}

// The message as one log line: carriage returns dropped, line feeds made blanks.
std::string OneLine(const char* text) {
    std::string line;
    // A null text logs as empty. "a\r\nb" logs as "a b" and "a\nb" also as "a b".
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != '\r')
            line += *p == '\n' ? ' ' : *p;
    }
    return line;
}

} // namespace

unsigned PkBatchMessageBox(int id, unsigned defaultResult, const char* text, unsigned type, unsigned helpId) {
    LogIdPrefix(id);
    _theLog << " " << OneLine(text).c_str();
    unsigned answer = defaultResult;
    // Batch mode wins even when a handler is installed. The line then reads "Autoreturn" and the
    // default is returned unchanged.
    if (g_bBatch || !g_pfHandler) {
        _theLog << ", Autoreturn: ";
    } else {
        _theLog << ", Return: ";
        // The handler sees the text with its line breaks intact, and "" for null; only the log
        // copy is flattened.
        answer = g_pfHandler(text ? text : "", type, helpId);
    }
    _theLog << PkMessageBoxAnswerName(answer) << CPkLog::endl;
    return answer;
}

unsigned PkBatchMessageBox(int id, unsigned defaultResult, unsigned resourceId, unsigned type,
                           unsigned helpId) {
    CPkString text = PkLoadString(resourceId);
    return PkBatchMessageBox(id, defaultResult, static_cast<const char*>(text), type, helpId);
}

void PkBatchMessageBoxSetMode(bool batch) {
    g_bBatch = batch;
}

bool PkBatchMessageBoxGetMode() {
    return g_bBatch;
}

PkMessageBoxHandler PkBatchMessageBoxSetHandler(PkMessageBoxHandler handler) {
    PkMessageBoxHandler previous = g_pfHandler;
    g_pfHandler = handler;
    return previous;
}

const char* PkMessageBoxAnswerName(unsigned answer) {
    static const char* const names[] = {"ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
    // Answers map by offset from IDOK: IDYES (6) gives names[5], "yes"; 0 or anything above 7
    // gives "unknown".
    return answer >= IDOK && answer <= IDNO ? names[answer - IDOK] : "unknown";
}
