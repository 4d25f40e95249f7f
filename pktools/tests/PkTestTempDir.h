#pragma once
// A fresh directory below the system's temporary directory, removed with its content
// when the object goes; for tests that need real files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class CPkTestTempDir {
public:
    CPkTestTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pktest-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~CPkTestTempDir() {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    CPkTestTempDir(const CPkTestTempDir&) = delete;
    CPkTestTempDir& operator=(const CPkTestTempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // The full name of a file in the directory.
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

    // Writes bytes to a file as they are (no translation, no line-end change).
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The bytes of a file as they are on disk; "" when it cannot be read.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_Path;
};
