#pragma once
// CPkReplaceFile: writes a file under a temporary name in the target's directory and
// renames it over the target only when every byte was written and synced, so a failure
// (full disk, crash) never leaves a half-written file: the old one stays as it was.
#include <pktools/PkFile.h>

namespace pk::detail {

// Makes a rename in dir ("" for the current directory) durable; failures are not reported,
// since they lose nothing.
void SyncDirectory(const CPkString& dir);

class CPkReplaceFile {
public:
    // mode: CPkFile::text or CPkFile::binary; the file is opened write|create.
    CPkReplaceFile(const char* target, int mode);
    // Removes the temporary file unless Commit succeeded.
    ~CPkReplaceFile();
    CPkReplaceFile(const CPkReplaceFile&) = delete;
    CPkReplaceFile& operator=(const CPkReplaceFile&) = delete;

    bool IsOpen() const { return m_File.IsOpen(); }
    CPkFile& File() { return m_File; }
    // Syncs, closes and renames; false (target untouched) when any step failed.
    bool Commit();

private:
    CPkString m_Target;
    CPkString m_TempName;
    CPkFile m_File;
    bool m_bCommitted = false;
};

} // namespace pk::detail
