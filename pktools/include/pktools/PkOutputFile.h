#pragma once
// CPkOutputFile: an output file that appears under its name only when it is complete.
// Opened for writing (write, or read|write|create) it writes into a temporary file in the
// target's directory; Commit() (or Close()) syncs it and renames it over the target, so
// an older file of that name survives any failure untouched. A file destroyed without
// Close, or one on which the system refused a write, is discarded instead. Opened for
// reading, or for updating in place (read|write without create), it is a plain CPkFile.
#include <pktools/PkFile.h>

class CPkOutputFile : public CPkFile {
public:
    CPkOutputFile() = default;
    CPkOutputFile(const char* name, int mode);
    // Discards an uncommitted temporary file.
    ~CPkOutputFile() override;

    // False when the temporary file cannot be created in the target's directory.
    bool Open(const char* name, int mode) override;
    // Commits when every write succeeded, else discards.
    void Close() override;

    // Syncs the temporary file and renames it over the target; false (temporary file
    // removed, target untouched) when a write failed before or anything fails now.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    // The name the file gets with Commit ("" when nothing is pending).
    const CPkString& TargetName() const { return m_TargetName; }

private:
    void ForgetTemporary();

    CPkString m_TargetName;
    CPkString m_TempName;
};
