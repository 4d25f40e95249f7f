// CPkFile operations on whole files and names: copying, deleting, splitting paths and
// choosing temporary names.
#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>
#include <pktools/PkFile.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "PkReplaceFile.h"

namespace {

// Holds only the pointer. The messages set in this file come from CPkTools::Message's static
// tables, so they outlive the call. There is one value for all CPkFile objects.
const char* g_pLastErrorMessage = nullptr;

constexpr long kCopyBlock = 32768;
constexpr int kTempNameLimit = 500000;

bool Exists(const CPkString& name) {
    struct stat st;
    // lstat is used, so a dangling symbolic link still counts as taken.
    return lstat(Cp1252ToUtf8(static_cast<const char*>(name)).c_str(), &st) == 0;
}

} // namespace

const char* CPkFile::GetLastErrorMessage() {
    return g_pLastErrorMessage ? g_pLastErrorMessage : "";
}

void CPkFile::SetLastErrorMessage(const char* message) {
    g_pLastErrorMessage = message;
}

bool CPkFile::CopyBlocks(CPkFile& from) {
    char* block = new char[kCopyBlock];
    bool ok = true;
    // Raw on both sides, so bytes pass unconverted. The copy runs from the current positions and
    // stops at the first short write.
    for (long got; ok && (got = from.Read(block, kCopyBlock, true)) > 0;)
        ok = Write(block, got, true) == got;
    delete[] block;
    return ok;
}

bool CPkFile::Copy(CPkFile& from) {
    if (!IsOpen() || !from.IsOpen())
        return false;
    if (!CopyBlocks(from)) {
        // Code 25 is the "could not write data" text; 23 and 24 below are the source and
        // destination texts.
        SetLastErrorMessage(CPkTools::Message(25));
        return false;
    }
    return true;
}

// The target is replaced only once the whole copy is on disk, so a failed copy keeps it.
bool CPkFile::Copy(const char* from, const char* to) {
    CPkFile source;
    if (!source.Open(from, read | binary)) {
        SetLastErrorMessage(CPkTools::Message(23));
        return false;
    }
    pk::detail::CPkReplaceFile target(to, binary);
    if (!target.IsOpen()) {
        SetLastErrorMessage(CPkTools::Message(24));
        return false;
    }
    // Copy has already set the error message.
    if (!target.File().Copy(source))
        return false;
    if (!target.Commit()) {
        SetLastErrorMessage(CPkTools::Message(25));
        return false;
    }
    return true;
}

void CPkFile::Delete(const char* name) {
    if (name)
        unlink(Cp1252ToUtf8(name).c_str());
}

// dir keeps its trailing slash: "a/b/c.txt" gives "a/b/" and "c.txt". A path without a slash gives
// an empty dir and the whole path as name.
void CPkFile::SplitPath(const char* path, CPkString& dir, CPkString& name) {
    const char* slash = path ? strrchr(path, '/') : nullptr;
    if (!slash) {
        dir.Empty();
        name = path;
        return;
    }
    dir = CPkString(path, static_cast<int>(slash - path) + 1);
    name = slash + 1;
}

// Tries prefix1.tmp, prefix2.tmp and so on in dir, or in "." when dir is empty. It returns the
// first name that does not exist, or an empty string when none below 500000 is free, and creates
// nothing. Example: "/tmp" and "pk" give "/tmp/pk1.tmp" first.
CPkString CPkFile::CreateTempName(const char* dir, const char* prefix) {
    CPkString base = dir && *dir ? dir : ".";
    if (base[base.GetLength() - 1] != '/')
        base += '/';
    CPkString name;
    for (int n = 1; n < kTempNameLimit; ++n) {
        name.Format("%s%s%d.tmp", static_cast<const char*>(base), prefix ? prefix : "", n);
        if (!Exists(name))
            return name;
    }
    return CPkString();
}
