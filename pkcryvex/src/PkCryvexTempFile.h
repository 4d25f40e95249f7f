#pragma once
// A temporary file of the packing library, named prefix + minute + second + a random
// number + suffix ("/tmp/~3107" "04211" "c.tmp"). It is created new (never one that
// another run is using), readable by its owner only, opened for reading and writing,
// and removed when the object goes, whatever path the caller leaves by.
#include <memory>
#include <string>

class CPkFile;

class CPkCryvexTempFile {
public:
    CPkCryvexTempFile(const std::string& prefix, const char* suffix);
    ~CPkCryvexTempFile();
    CPkCryvexTempFile(const CPkCryvexTempFile&) = delete;
    CPkCryvexTempFile& operator=(const CPkCryvexTempFile&) = delete;

    // Null when no file could be created or opened.
    CPkFile* File() const { return m_pFile.get(); }
    const std::string& Name() const { return m_Name; }
    // Closes the file and keeps it on the disk (it was renamed into place).
    void Release();

    // The engine's temporary directory: the system's temporary path, else the
    // environment variables "TMP" and "TEMP", else "" (the current directory); with a
    // trailing "/" unless empty.
    static std::string TempDirectory();
    // prefix + "%2.2d%2.2d%5.5d" + suffix with the local minute and second.
    static std::string MakeName(const std::string& prefix, const char* suffix);

private:
    std::string m_Name;
    std::unique_ptr<CPkFile> m_pFile;
};
