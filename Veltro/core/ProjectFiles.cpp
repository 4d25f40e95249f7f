/*
 * Works on project directories through std::filesystem: paths arrive in code page 1252 and PathOf
 * converts them to UTF-8, while Fail hands back the system's error text converted to 1252.
 * CopyProjectTree records every entry it starts to copy so a failure can remove them again;
 * MoveProjectTree renames, and falls back to a copy followed by a delete only when the rename
 * crosses file systems.
 */
#include "ProjectFiles.h"

#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const char* path1252) {
    return fs::path(Cp1252ToUtf8(path1252));
}

// Always returns false, so callers return its result directly.
bool Fail(const std::error_code& ec, CPkString& error) {
    error = Utf8ToCp1252(ec.message()).c_str();
    return false;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Copies the entries one by one and remembers them, so a failure can take them back.
bool CopyEntries(const fs::path& source, const fs::path& target, std::vector<fs::path>& copied,
                 std::error_code& ec) {
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path to = target / it->path().filename();
        // The target is recorded before copying, so an entry copied only in part is removed on
        // failure too.
        copied.push_back(to);
        fs::copy(it->path(), to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec)
            return false;
    }
    return !ec;
}

} // namespace

bool CopyProjectTree(const char* source, const char* target, CPkString& error) {
    fs::path from = PathOf(source), to = PathOf(target);
    std::error_code ec;
    // A path that exists but is not a directory sets no error code, so not_a_directory supplies
    // the text.
    if (!fs::is_directory(from, ec))
        return Fail(ec ? ec : std::make_error_code(std::errc::not_a_directory), error);
    // True only when this call made the directory, which decides whether it is removed again on
    // failure.
    bool created = fs::create_directories(to, ec);
    std::vector<fs::path> copied;
    if (!ec && CopyEntries(from, to, copied, ec))
        return true;
    for (const fs::path& path : copied)
        RemoveQuietly(path);
    if (created)
        RemoveQuietly(to);
    return Fail(ec, error);
}

bool MoveProjectTree(const char* source, const char* target, CPkString& error) {
    fs::path from = PathOf(source), to = PathOf(target);
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return Fail(ec ? ec : std::make_error_code(std::errc::not_a_directory), error);
    if (fs::exists(to, ec) && !fs::is_empty(to, ec))
        return Fail(std::make_error_code(std::errc::directory_not_empty), error);
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    // Only cross_device_link falls back to copying; the source is deleted only after the copy has
    // succeeded.
    if (ec != std::errc::cross_device_link)
        return Fail(ec, error);
    if (!CopyProjectTree(source, target, error))
        return false;
    return DeleteProjectTree(source, error);
}

bool MakeProjectDirectory(const char* directory, CPkString& error) {
    std::error_code ec;
    fs::create_directories(PathOf(directory), ec);
    return ec ? Fail(ec, error) : true;
}

bool DeleteProjectTree(const char* directory, CPkString& error) {
    std::error_code ec;
    fs::remove_all(PathOf(directory), ec);
    return ec ? Fail(ec, error) : true;
}

CPkString WithSlash(const char* directory) {
    CPkString result(directory);
    if (!result.IsEmpty() && result[result.GetLength() - 1] != '/')
        result += '/';
    return result;
}

void SplitProjectDirectory(const char* path, CPkString& directory, CPkString& name) {
    CPkString trimmed(path);
    // Trailing slashes are stripped while more than one character is left, so "/a/b//" becomes
    // "/a/b" while "/" stays as it is.
    while (trimmed.GetLength() > 1 && trimmed[trimmed.GetLength() - 1] == '/')
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    CPkFile::SplitPath(trimmed, directory, name);
}
