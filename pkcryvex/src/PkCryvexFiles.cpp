/*
 * Implements the library's file helpers on POSIX: every name is converted from code page 1252 to
 * UTF-8 before the system call, opening goes through a replaceable function pointer, and a file is
 * replaced by a rename followed by an fsync of its directory.
 */
#include "PkCryvexFiles.h"
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default opener: when Open fails, the object is deleted here, so callers only ever see null.
CPkFile* OpenPlainFile(const char* name, int mode) {
    auto* file = new CPkFile();
    if (file->Open(name, mode))
        return file;
    delete file;
    return nullptr;
}

// Shared by every PkOpenFile call in the process until PkSetFileOpener changes it.
PkFileOpener g_pfOpener = OpenPlainFile;

std::string OsName(const char* name) {
    return Cp1252ToUtf8(name ? name : "");
}

// Examples: "/tmp/a" gives "/tmp", "/a" gives "/", and "a" gives ".".
std::string DirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens the path only to fsync it; false when either the open or the fsync fails.
bool SyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

void PkSetFileOpener(PkFileOpener opener) {
    g_pfOpener = opener ? opener : OpenPlainFile;
}

std::unique_ptr<CPkFile> PkOpenFile(const char* name, int mode) {
    return std::unique_ptr<CPkFile>(g_pfOpener(name, mode));
}

bool PkReserveFile(const char* name) {
    // O_EXCL makes the call fail when the name already exists; the mode is 0600.
    int fd = ::open(OsName(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool PkSyncFile(CPkFile& file, long long expectedSize) {
    // Sync runs first, so that buffered writes have reached the file before its size is compared;
    // 90 bytes on disk against an expected 100 gives false.
    return file.Sync() && !file.Failed() && file.GetSize() == expectedSize;
}

bool PkReplaceFile(const char* from, const char* to) {
    std::string target = OsName(to);
    if (::rename(OsName(from).c_str(), target.c_str()) != 0)
        return false;
    // The rename itself is durable only once the directory is on the disk.
    SyncPath(DirectoryOf(target), O_RDONLY | O_DIRECTORY);
    return true;
}

void PkGiveModeOf(const char* original, const char* replacement) {
    struct stat info;
    mode_t mode;
    if (::stat(OsName(original).c_str(), &info) == 0) {
        // 07777 keeps the setuid, setgid and sticky bits as well as the rwx bits.
        mode = info.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask
        // of 022 gives 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(OsName(replacement).c_str(), mode);
}

bool PkFileExists(const char* name) {
    struct stat info;
    return ::stat(OsName(name).c_str(), &info) == 0;
}

bool PkFileIsWritable(const char* name) {
    // The file is replaced by a rename, which its own write protection would not stop;
    // a file without any write permission bit counts as protected, also for root.
    struct stat info;
    std::string path = OsName(name);
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), R_OK | W_OK) == 0;
}

void PkRemoveFile(const char* name) {
    ::unlink(OsName(name).c_str());
}

// Reaching the end sets failbit but not badbit, so only a real read error returns false.
bool PkReadWholeFile(const char* name, std::string& bytes) {
    std::ifstream in(OsName(name), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
