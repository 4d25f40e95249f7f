/*
 * Finds the program directory and keeps the run's small files there: the directory comes from the
 * environment or the running executable, and paths cross between code page 1252 and the UTF-8 that
 * std::filesystem is given.
 */
#include "ProgramFiles.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CPkString ProgramDirectory() {
    const char* fromEnvironment = std::getenv("VELTRO_PROGRAM_DIR");
    std::string dir;
    // An empty VELTRO_PROGRAM_DIR counts as unset, so the link /proc/self/exe decides.
    if (fromEnvironment && *fromEnvironment) {
        dir = fromEnvironment;
    } else {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec)
            return CPkString();
        dir = exe.parent_path().string();
    }
    if (dir.back() != '/')
        dir += '/';
    return CPkString(Utf8ToCp1252(dir).c_str());
}

bool RotateLogFile(const char* path, long long limit) {
    fs::path log(Cp1252ToUtf8(path));
    std::error_code ec;
    auto size = fs::file_size(log, ec);
    // A missing file makes file_size fail and is not rotated; a file of exactly limit bytes stays
    // too.
    if (ec || static_cast<long long>(size) <= limit)
        return false;
    fs::path backup = log;
    backup += ".bak";
    fs::rename(log, backup, ec);
    return !ec;
}

bool WriteMessageLog(const char* directory, int status, std::time_t when) {
    CPkString path(directory);
    path += "message.log";
    CPkFile file;
    if (!file.Open(path, CPkFile::write | CPkFile::create | CPkFile::text))
        return false;
    CPkString line;
    line.Format("%d;%s\n", status, CPkLog::TimeText(when).c_str());
    // Only a line written in full counts as success.
    bool written = file.Write(line, line.GetLength()) == line.GetLength();
    file.Close();
    return written;
}
