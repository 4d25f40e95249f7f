#pragma once
// Helpers of the packing library's tests: a private directory that also serves as the
// temporary directory of the library, key files, and a file seam that makes writes
// fail after a number of bytes (a full disk).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CPkTestDir {
public:
    // Creates the directory and points TMPDIR at a "tmp" folder inside it, so that the
    // library's temporary files can be watched.
    CPkTestDir();
    ~CPkTestDir();
    CPkTestDir(const CPkTestDir&) = delete;
    CPkTestDir& operator=(const CPkTestDir&) = delete;

    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }
    const std::string& Path() const { return m_Path; }
    const std::string& TempPath() const { return m_TempPath; }
    // The names of the files in the directory or in the temporary folder.
    std::vector<std::string> Files() const;
    std::vector<std::string> TempFiles() const;

private:
    std::string m_Path;
    std::string m_TempPath;
    std::string m_OldTmpDir;
    bool m_bHadTmpDir = false;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// One key row of a plain key file.
struct CTestKey {
    long nNumber;
    std::string key; // 32 hex digits
    char cStatus;    // 'F', 'A' or 'U'
};
// A key whose digits depend on its number.
std::string TestKeyText(long number);
// The plain key file text: the four header lines and one row per key.
std::string PlainKeyFile(const std::vector<CTestKey>& keys, const std::string& comment = "Testschluessel");
// Writes the encrypted key file for the login; fails the test when that fails.
void MakeKeyFile(const std::string& path, const std::vector<CTestKey>& keys, const std::string& login);
// The plain text of an encrypted key file ("" when it cannot be decrypted).
std::string DecryptedKeyFile(const std::string& path, const std::string& login);

// Every file whose name contains nameContains and is opened for writing fails after
// limit bytes; the others are real files. Undone by the destructor.
class CDiskFullSeam {
public:
    CDiskFullSeam(const std::string& nameContains, long long limit);
    ~CDiskFullSeam();
    CDiskFullSeam(const CDiskFullSeam&) = delete;
    CDiskFullSeam& operator=(const CDiskFullSeam&) = delete;
    // How many files the seam has cut short so far.
    static int Failures();
};

// The message of the CPkCryvexException* that call throws; "" when it throws none.
std::string CryvexFailure(const std::function<void()>& call);

// Runs a shell command; returns its exit code and standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);
