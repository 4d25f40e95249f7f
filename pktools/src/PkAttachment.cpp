// File attachments: a file embedded into another as base64 lines between a start and an
// end line that carry its name.
#include <pktools/PkFile.h>

#include <cstring>

#include "PkBase64.h"
#include "PkReplaceFile.h"

namespace {

const char kStart[] = "----- PkAttachment Start: ";
const char kEnd[] = "----- PkAttachment End: ";
constexpr long kBlock = 57; // 76 base64 characters a line

bool StartsWithNoCase(const CPkString& line, const char* prefix) {
    size_t n = strlen(prefix);
    return static_cast<size_t>(line.GetLength()) >= n &&
           line.Left(static_cast<int>(n)).CompareNoCase(prefix) == 0;
}

// The name on a start line, reduced to its last part: a name in a file is never trusted as
// a path, so "../../x" or "C:\dir\x" become "x". "" when nothing usable is left.
CPkString AttachmentName(const CPkString& line) {
    CPkString name = line.Mid(static_cast<int>(strlen(kStart)));
    name.Replace('\r', ' ').Replace('\n', ' ').TrimRight();
    int cut = name.FindReverse('/') > name.FindReverse('\\') ? name.FindReverse('/') : name.FindReverse('\\');
    name = name.Mid(cut + 1);
    return name == "." || name == ".." ? CPkString() : name;
}

CPkString TargetDirectory(const char* dir) {
    CPkString path = dir && *dir ? dir : ".";
    if (path[path.GetLength() - 1] != '/')
        path += '/';
    return path;
}

// Writes the decoded lines up to the end line; false when the end line is missing (the
// file was cut off) or a write fails.
bool DecodeUntilEnd(CPkFile& source, CPkFile& target) {
    CPkString line;
    while (source.ReadString(line)) {
        if (StartsWithNoCase(line, kEnd))
            return true;
        std::string bytes = pk::detail::Base64Decode(line, static_cast<size_t>(line.GetLength()));
        long n = static_cast<long>(bytes.size());
        if (n > 0 && target.Write(bytes.data(), n, true) != n)
            return false;
    }
    return false;
}

// Replaces "x.gz" by its uncompressed content "x"; a damaged archive is kept as it is.
void Unzip(const CPkString& path) {
    CPkGzFile packed(path, CPkFile::read | CPkFile::binary);
    if (!packed.IsOpen())
        return;
    pk::detail::CPkReplaceFile plain(path.Left(path.GetLength() - 3), CPkFile::binary);
    if (plain.IsOpen() && plain.File().Copy(packed) && !packed.Failed() && plain.Commit()) {
        packed.Close();
        CPkFile::Delete(path);
    }
}

} // namespace

bool CPkFile::AddAttachment(const char* name) {
    CPkFile file;
    return file.Open(name, read | binary) && AddAttachment(file);
}

bool CPkFile::AddAttachment(CPkFile& file) {
    if (!IsOpen() || !file.IsOpen())
        return false;
    CPkString dir, name;
    SplitPath(file.FileName(), dir, name);
    bool ok = WriteLine(CPkString(kStart) + name + "\n\n");
    unsigned char block[kBlock];
    for (long got; ok && (got = file.Read(block, kBlock, true)) > 0;)
        ok = WriteLine((pk::detail::Base64Encode(block, static_cast<size_t>(got)) + "\n").c_str());
    return ok && WriteLine(CPkString("\n") + kEnd + name + "\n");
}

int CPkFile::GetAttachment(const char* dir, bool unzip) {
    CPkString directory = TargetDirectory(dir), line;
    int count = 0;
    while (ReadString(line)) {
        if (!StartsWithNoCase(line, kStart))
            continue;
        CPkString name = AttachmentName(line);
        if (name.IsEmpty())
            return 0;
        CPkString path = directory + name;
        pk::detail::CPkReplaceFile target(path, binary);
        if (!target.IsOpen())
            return 0;
        if (!DecodeUntilEnd(*this, target.File()) || !target.Commit())
            return count;
        ++count;
        if (unzip && name.GetLength() > 3 && name.Right(3).CompareNoCase(".gz") == 0)
            Unzip(path);
    }
    return count;
}
