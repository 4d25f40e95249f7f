/*
 * Creates uniquely named temporary files. A name is the prefix, the minute, the second, a random
 * five-digit number and the suffix; it is reserved with an exclusive create and then opened
 * read-write. The destructor closes the file and deletes it unless Release handed it on.
 * TempDirectory tries the system temporary path, then TMP, then TEMP.
 */
#include "PkCryvexTempFile.h"
#include "PkCryvexFiles.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

namespace {

// Names are drawn again when taken; a hundred tries only fail when the directory
// cannot be written at all.
const int kNameTries = 100;

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? Utf8ToCp1252(value) : std::string();
}

std::string SystemTempPath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::temp_directory_path(error);
    return error ? std::string() : Utf8ToCp1252(path.string());
}

} // namespace

CPkCryvexTempFile::CPkCryvexTempFile(const std::string& prefix, const char* suffix) {
    // The loop stops at the first opened file; a taken name or a failed open just draws another
    // name.
    for (int i = 0; i < kNameTries && !m_pFile; ++i) {
        std::string name = MakeName(prefix, suffix);
        if (!PkReserveFile(name.c_str()))
            continue;
        m_Name = name;
        m_pFile = PkOpenFile(name.c_str(), CPkFile::read | CPkFile::write | CPkFile::binary);
        // Removes a reserved file that could not be opened; a later try overwrites m_Name.
        if (!m_pFile)
            PkRemoveFile(name.c_str());
    }
    if (!m_pFile)
        m_Name.clear();
}

CPkCryvexTempFile::~CPkCryvexTempFile() {
    // The file is closed before it is unlinked.
    m_pFile.reset();
    if (!m_Name.empty())
        PkRemoveFile(m_Name.c_str());
}

// The file is closed and left on disk under its name.
void CPkCryvexTempFile::Release() {
    m_pFile.reset();
    m_Name.clear();
}

std::string CPkCryvexTempFile::TempDirectory() {
    std::string dir = SystemTempPath();
    if (dir.empty())
        dir = EnvironmentValue("TMP");
    if (dir.empty())
        dir = EnvironmentValue("TEMP");
    // A trailing slash lets callers append a name directly; an empty result stays empty, so names
    // then fall in the current directory.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

std::string CPkCryvexTempFile::MakeName(const std::string& prefix, const char* suffix) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char digits[32];
    // At 14:04:05 with rand() giving 42, the digits are "0405" and "00042", so a prefix "p" and
    // suffix ".tmp" give "p040500042.tmp".
    std::snprintf(digits, sizeof digits, "%2.2d%2.2d%5.5d", local.tm_min, local.tm_sec, std::rand() % 100000);
    return prefix + digits + suffix;
}
