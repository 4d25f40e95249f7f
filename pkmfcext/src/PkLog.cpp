#include <pkmfcext/PkLog.h>

#include <pktools/PkEncoding.h>

#include <fcntl.h>
#include <iomanip>
#include <locale>
#include <unistd.h>

CPkLog _theLog;

void CPkLog::Open(const char* path) {
    m_FileName = path ? path : "";
}

void CPkLog::Close() {
    m_FileName.clear();
    m_Line.str(std::string());
}

CPkLog& CPkLog::operator<<(const char* text) {
    if (text)
        m_Line << text;
    return *this;
}

CPkLog& CPkLog::operator<<(long value) {
    m_Line << value;
    return *this;
}

CPkLog& CPkLog::operator<<(const specials& special) {
    if (special == endl)
        WriteLine();
    return *this;
}

std::string CPkLog::TimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%b %d %Y, %H:%M:%S");
    return text.str();
}

// The line goes out in one write() on a file opened for appending, so lines of
// several processes never interleave. The log is UTF-8 so that it reads in a terminal.
void CPkLog::WriteLine() {
    std::string line = m_Line.str();
    m_Line.str(std::string());
    if (m_FileName.empty())
        return;
    std::string bytes = TimeText(std::time(nullptr)) + " > " + Cp1252ToUtf8(line) + "\n";
    int fd = open(Cp1252ToUtf8(m_FileName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t written = write(fd, bytes.data(), bytes.size());
    (void)written;
    close(fd);
}
