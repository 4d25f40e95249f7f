#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A fresh, empty file made by mkstemp, so no other process can take the name first.
CPkString MakeTempFile() {
    const char* dir = getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/pk_XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return CPkString();
    close(fd);
    return CPkString(Utf8ToCp1252(pattern).c_str());
}

} // namespace

CPkTempFile::CPkTempFile() : m_TempName(MakeTempFile()) {
    if (!m_TempName.IsEmpty())
        Open(m_TempName, read | write | create | binary);
}

CPkTempFile::CPkTempFile(const char* name, int mode) : m_TempName(name) {
    Open(name, mode);
}

CPkTempFile::~CPkTempFile() {
    Close();
    if (!m_TempName.IsEmpty())
        Delete(m_TempName);
}
