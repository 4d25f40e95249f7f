/*
 * Draws the batch progress as one line on standard error. Each write starts with a carriage return
 * and an erase-line sequence so the line is redrawn in place. Nothing is written unless standard
 * error is a terminal.
 */
#include "OrderProgress.h"

#include <pktools/PkEncoding.h>

#include <cstdio>
#include <unistd.h>

CTerminalProgress::CTerminalProgress() : m_bTerminal(isatty(STDERR_FILENO) == 1) {}

void CTerminalProgress::Status(const char* text) {
    if (m_bTerminal)
        std::fprintf(stderr, "\r\033[K%s", Cp1252ToUtf8(text).c_str());
}

void CTerminalProgress::Start(long total) {
    m_nTotal = total;
    // Clearing m_Last lets the first Step of a run draw at once.
    m_Last = {};
}

void CTerminalProgress::Step(long done) {
    if (!m_bTerminal)
        return;
    auto now = std::chrono::steady_clock::now();
    if (now - m_Last < std::chrono::milliseconds(100))
        return;
    m_Last = now;
    // For example, 250 of 1000 shows "250 / 1000 (25 %)". A total of 0 shows the count alone and
    // avoids dividing by zero.
    if (m_nTotal > 0)
        std::fprintf(stderr, "\r\033[K%ld / %ld (%ld %%)", done, m_nTotal, done * 100 / m_nTotal);
    else
        std::fprintf(stderr, "\r\033[K%ld", done);
}

void CTerminalProgress::Finish() {
    // Leaves an empty line for whatever is printed next.
    if (m_bTerminal)
        std::fprintf(stderr, "\r\033[K");
}
