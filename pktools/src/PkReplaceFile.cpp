/*
 * Replaces a file in one step. The constructor opens a temporary file beside the target. Commit
 * syncs that file, renames it over the target and then syncs the directory. The destructor deletes
 * the temporary file unless the rename happened.
 */
#include "PkReplaceFile.h"

#include <pktools/PkEncoding.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pk::detail {

void SyncDirectory(const CPkString& dir) {
    int fd = ::open(Cp1252ToUtf8(dir.IsEmpty() ? "." : static_cast<const char*>(dir)).c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

CPkReplaceFile::CPkReplaceFile(const char* target, int mode) : m_Target(target) {
    CPkString dir, name;
    CPkFile::SplitPath(target, dir, name);
    // Without a file name no temporary file is made, so IsOpen and Commit both return false.
    if (name.IsEmpty())
        return;
    m_TempName = CPkFile::CreateTempName(dir.IsEmpty() ? "." : static_cast<const char*>(dir), name + "~");
    if (!m_TempName.IsEmpty())
        m_File.Open(m_TempName, CPkFile::write | CPkFile::create |
                                    (mode & CPkFile::text ? CPkFile::text : CPkFile::binary));
}

CPkReplaceFile::~CPkReplaceFile() {
    m_File.Close();
    if (!m_bCommitted && !m_TempName.IsEmpty())
        CPkFile::Delete(m_TempName);
}

bool CPkReplaceFile::Commit() {
    if (!m_File.IsOpen())
        return false;
    bool ok = !m_File.Failed() && m_File.Sync();
    // The file is closed before the rename in every case.
    m_File.Close();
    // When the sync or the rename fails, m_bCommitted stays false, so the destructor removes the
    // temporary file and the target keeps its old contents.
    if (!ok || ::rename(Cp1252ToUtf8(static_cast<const char*>(m_TempName)).c_str(),
                        Cp1252ToUtf8(static_cast<const char*>(m_Target)).c_str()) != 0)
        return false;
    m_bCommitted = true;
    CPkString dir, name;
    CPkFile::SplitPath(m_Target, dir, name);
    // The directory is synced only after a successful rename, so that the new directory entry is
    // written out too.
    SyncDirectory(dir);
    return true;
}

} // namespace pk::detail
