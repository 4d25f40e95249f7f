#pragma once
// CPkLog: the process-wide log "Veltro.log". Pieces of a line are collected with <<
// and written, behind a time stamp, by CPkLog::endl. The file is opened for every
// line, so it is complete at every moment and other programs may read it meanwhile.
// Logging never fails: a line that cannot be written is lost.
#include <ctime>
#include <sstream>
#include <string>

class CPkLog {
public:
    // Stream manipulators; only endl (0) has an effect: it writes the current line.
    enum specials { endl = 0 };

    CPkLog() = default;
    CPkLog(const CPkLog&) = delete;
    CPkLog& operator=(const CPkLog&) = delete;
    virtual ~CPkLog() = default;

    // Stores the path (1252 text); no file is touched. An empty path discards lines.
    void Open(const char* path);
    // Forgets the path and the pieces collected so far.
    void Close();
    const std::string& FileName() const { return m_FileName; }

    CPkLog& operator<<(const char* text);
    CPkLog& operator<<(long value);
    CPkLog& operator<<(int value) { return *this << static_cast<long>(value); }
    CPkLog& operator<<(const specials& special);

    // "Mar 10 2010, 09:49:00": the local time in the form of the log and of
    // "message.log", with English month names whatever the locale.
    static std::string TimeText(std::time_t when);

private:
    void WriteLine();

    std::string m_FileName;
    std::ostringstream m_Line;
};

// The one log of the process.
extern CPkLog _theLog;
