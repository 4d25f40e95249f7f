/*
 * Provides the shared fixtures of the packing tests: a private directory made with mkdtemp whose
 * "tmp" subfolder stands in for TMPDIR while it lives, whole-file byte reading and writing, key
 * files built and opened through CPkCryvex itself, a file-opener seam that cuts writes short, and
 * a shell runner. A CPkTestDir must be destroyed after everything the library put in its temporary
 * folder, because its destructor restores TMPDIR and deletes the whole tree. CDiskFullSeam
 * installs OpenThroughSeam through PkSetFileOpener and keeps its name, limit and failure count in
 * file-scope globals, so a second seam overwrites the first one's settings.
 */
#include "PkCryvexTestSupport.h"
#include "PkCryvexFiles.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pktools/PkFile.h>

namespace fs = std::filesystem;

CPkTestDir::CPkTestDir() {
    // mkdtemp replaces the six X characters in place, which is why it gets the writable buffer of
    // pattern.
    std::string pattern = (fs::temp_directory_path() / "pkcryvex-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_Path = pattern;
    m_TempPath = m_Path + "/tmp";
    fs::create_directory(m_TempPath);
    // The old value is copied now because setenv below may invalidate the pointer getenv returned;
    // m_bHadTmpDir lets the destructor choose between restoring that value and unsetting the
    // variable.
    if (const char* old = std::getenv("TMPDIR")) {
        m_bHadTmpDir = true;
        m_OldTmpDir = old;
    }
    setenv("TMPDIR", m_TempPath.c_str(), 1);
}

CPkTestDir::~CPkTestDir() {
    if (m_bHadTmpDir)
        setenv("TMPDIR", m_OldTmpDir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::error_code ignored;
    // Owner rights are added first so that a test which left files or folders without them cannot
    // stop remove_all; the error_code overloads keep the destructor from throwing.
    fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_Path, ignored);
}

// Only regular files are listed, by bare name and in directory_iterator's unspecified order, so
// the "tmp" folder never appears in Files().
static std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> CPkTestDir::Files() const {
    return FilesIn(m_Path);
}
std::vector<std::string> CPkTestDir::TempFiles() const {
    return FilesIn(m_TempPath);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened yields "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream truncates the file and is flushed and closed at the end of this
    // statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    return fs::exists(path);
}

// For the small numbers the tests use, each field fits in eight hex digits, giving the 32 digits a
// key row needs; the 33-byte buffer holds them plus the terminator, and snprintf cuts anything
// longer.
std::string TestKeyText(long number) {
    char text[33];
    std::snprintf(text, sizeof text, "%08lX%08lX%08lX%08lX", number * 2654435761UL % 0xFFFFFFFFUL,
                  number + 17, number * 40503UL, 0xA5A5A5A5UL ^ static_cast<unsigned long>(number));
    return text;
}

std::string PlainKeyFile(const std::vector<CTestKey>& keys, const std::string& comment) {
    // Header first, then one row per key as number;key;status, for example {1, k, 'F'} becomes
    // "1;k;F\n".
    std::string text = "CryptCompress Keys Version 1\n" + comment + "\nErzeugt fuer die Tests\n\n";
    for (const CTestKey& key : keys)
        text += std::to_string(key.nNumber) + ";" + key.key + ";" + key.cStatus + "\n";
    return text;
}

void MakeKeyFile(const std::string& path, const std::vector<CTestKey>& keys, const std::string& login) {
    std::string plain = path + ".plain";
    WriteBytes(plain, PlainKeyFile(keys));
    CPkCryvex cryvex(true);
    // ASSERT_EQ returns from this void helper on failure, leaving the ".plain" copy for CPkTestDir
    // to delete.
    ASSERT_EQ(0, cryvex.CompressAndEncryptKeyfile(plain.c_str(), path.c_str(), login.c_str()));
    fs::remove(plain);
}

std::string DecryptedKeyFile(const std::string& path, const std::string& login) {
    std::string plain = path + ".check";
    CPkCryvex cryvex(true);
    // A failed decryption and an empty plain file both give "", so callers that need to tell them
    // apart must check the result code themselves.
    if (cryvex.DecryptKeyfile(path.c_str(), plain.c_str(), login.c_str()) != 0)
        return "";
    std::string text = ReadBytes(plain);
    fs::remove(plain);
    return text;
}

namespace {

// Shared by the seam's constructor, OpenThroughSeam and CFullDiskFile, because the opener is a
// plain function pointer without its own state.
std::string g_SeamName;
long long g_SeamLimit = 0;
int g_SeamFailures = 0;

// A real file whose writes stop after a number of bytes, as on a full disk.
class CFullDiskFile : public CPkFile {
public:
    explicit CFullDiskFile(long long limit) : m_nLeft(limit) {}
    // Passes on at most the bytes still allowed and counts the file only on its first shortened
    // write, so Failures counts files, not calls: with limit 1000, writes of 600, 600 and 10 pass
    // 600, 400 and 0 bytes.
    long Write(const void* buffer, long n, bool raw) override {
        long accepted = static_cast<long>(std::min<long long>(n, m_nLeft));
        if (accepted < n && !m_bCounted) {
            ++g_SeamFailures;
            m_bCounted = true;
        }
        long written = accepted > 0 ? CPkFile::Write(buffer, accepted, raw) : 0;
        // The budget shrinks by what the real write reported, not by what was offered.
        m_nLeft -= written;
        return written;
    }

private:
    long long m_nLeft;
    bool m_bCounted = false;
};

CPkFile* OpenThroughSeam(const char* name, int mode) {
    // Only opens with the write bit set and a matching name are cut; reads always get a plain
    // CPkFile.
    bool cut = (mode & CPkFile::write) && std::string(name).find(g_SeamName) != std::string::npos;
    CPkFile* file = cut ? new CFullDiskFile(g_SeamLimit) : new CPkFile();
    if (file->Open(name, mode))
        return file;
    // A file that fails to open is deleted and nullptr tells the caller the open failed.
    delete file;
    return nullptr;
}

} // namespace

CDiskFullSeam::CDiskFullSeam(const std::string& nameContains, long long limit) {
    g_SeamName = nameContains;
    g_SeamLimit = limit;
    // Each seam starts its count at zero so a test can compare Failures() with an exact number.
    g_SeamFailures = 0;
    PkSetFileOpener(OpenThroughSeam);
}

CDiskFullSeam::~CDiskFullSeam() {
    PkSetFileOpener(nullptr);
}

int CDiskFullSeam::Failures() {
    return g_SeamFailures;
}

int RunCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    int status = pclose(pipe);
    if (output)
        *output = text;
    // Gives -1 when popen failed or the command did not exit normally, for example when a signal
    // ended it; otherwise the exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only exceptions thrown as CPkCryvexException pointers are caught; any other exception leaves
// this helper.
std::string CryvexFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (CPkCryvexException* e) {
        CPkCryvexExceptionGuard guard(e);
        return e->Message();
    }
    return "";
}
