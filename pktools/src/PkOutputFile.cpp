/*
 * An output file opened to replace its target is written to a temporary file beside the target and
 * renamed over the target on Commit, so the target changes only after a complete, synced write.
 * Discard, and therefore the destructor, deletes the temporary and leaves the target alone. Modes
 * that do not replace the target open the named file directly. Close on a replacing file means
 * Commit.
 */
#include "PkReplaceFile.h"

#include <cstdio>
#include <pktools/PkEncoding.h>
#include <pktools/PkOutputFile.h>

namespace {

bool ReplacesTarget(int mode) {
    // A write without read, or a write with create, replaces the target.
    return (mode & CPkFile::write) && (!(mode & CPkFile::read) || (mode & CPkFile::create));
}

std::string SystemPath(const CPkString& path) {
    return Cp1252ToUtf8(static_cast<const char*>(path));
}

} // namespace

CPkOutputFile::CPkOutputFile(const char* name, int mode) {
    Open(name, mode);
}

CPkOutputFile::~CPkOutputFile() {
    Discard();
}

// The temporary file follows the naming of the other replaced files: "<name>~<n>.tmp".
bool CPkOutputFile::Open(const char* name, int mode) {
    Close();
    if (!ReplacesTarget(mode) || !name || !*name)
        return CPkFile::Open(name, mode);
    CPkString dir, base;
    SplitPath(name, dir, base);
    if (base.IsEmpty())
        return false;
    // The temporary is created in the target's directory, or in "." when the name has no directory
    // part.
    CPkString temp = CreateTempName(dir.IsEmpty() ? "." : static_cast<const char*>(dir), base + "~");
    if (temp.IsEmpty() || !CPkFile::Open(temp, mode))
        return false;
    m_TempName = temp;
    m_TargetName = name;
    return true;
}

void CPkOutputFile::Close() {
    if (m_TempName.IsEmpty())
        CPkFile::Close();
    else
        Commit();
}

bool CPkOutputFile::Commit() {
    if (m_TempName.IsEmpty()) {
        bool ok = IsOpen() && !Failed();
        CPkFile::Close();
        return ok;
    }
    // Data is synced before the rename, and the rename happens only if all writes succeeded.
    bool ok = IsOpen() && !Failed() && Sync();
    CPkFile::Close();
    // Paths are converted from code page 1252 to UTF-8 for the system call.
    ok = ok && std::rename(SystemPath(m_TempName).c_str(), SystemPath(m_TargetName).c_str()) == 0;
    if (ok) {
        CPkString dir, base;
        SplitPath(m_TargetName, dir, base);
        // The directory is synced as well, so that the rename itself is stored.
        pk::detail::SyncDirectory(dir);
    } else {
        // On any failure the target is untouched and the temporary is removed.
        Delete(m_TempName);
    }
    ForgetTemporary();
    return ok;
}

void CPkOutputFile::Discard() {
    CPkFile::Close();
    if (!m_TempName.IsEmpty())
        Delete(m_TempName);
    ForgetTemporary();
}

void CPkOutputFile::ForgetTemporary() {
    m_TempName.Empty();
    m_TargetName.Empty();
}
