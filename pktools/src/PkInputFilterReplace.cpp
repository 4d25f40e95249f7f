// Replacing a reader's file by a repaired copy and reopening it.
#include <pktools/PkEncoding.h>
#include <pktools/PkInputFilter.h>

#include <cstdio>
#include <string>

namespace {

// Copies from to a temporary file beside to and renames it over to, so that the old file
// stays whole when the copy fails.
bool CopyOver(const char* from, const CPkString& to) {
    CPkString dir = to.GetPathName();
    CPkString temp = CPkFile::CreateTempName(dir, "vlt");
    if (temp.IsEmpty())
        return false;
    if (!CPkFile::Copy(from, temp)) {
        CPkFile::Delete(temp);
        return false;
    }
    std::string source = Cp1252ToUtf8(static_cast<const char*>(temp));
    std::string target = Cp1252ToUtf8(static_cast<const char*>(to));
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        CPkFile::Delete(temp);
        return false;
    }
    return true;
}

} // namespace

bool CPkInputFilter::CloseFile() {
    if (!m_pFile || !m_bOwnFile)
        return false;
    m_pFile->Close();
    return true;
}

bool CPkInputFilter::replaceFile(const char* newFile, bool) {
    if (!m_pFile || !m_bOwnFile || !newFile || !*newFile)
        return false;
    CPkString name(FileName());
    if (name == newFile)
        return true;
    if (name.IsEmpty() || !CloseFile())
        return false;
    if (!CopyOver(newFile, name))
        return false;
    return ReopenFile(name);
}

bool CPkInputFilter::ReopenFile(const CPkString& fileName) {
    if (fileName.IsEmpty() || !m_pFile || !m_bOwnFile)
        return false;
    m_nRecords = 0;
    try {
        Init(fileName);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        return false;
    }
    return true;
}
