#include "PkTextLayout.h"

#include "PkDelimiterSearch.h"
#include "PkFieldBoundaries.h"
#include "PkRecordLengthSearch.h"

#include <pktools/PkEncoding.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pk::detail {
namespace {

const size_t kMostLines = 100;
const size_t kLineBuffer = 4096;
// The lines sampled for the layout kind and the delimiter fit into this.
const size_t kLineSampleBytes = kMostLines * (kLineBuffer - 1);
// Enough for 500 records of the longest record length.
const size_t kHeadBytes = 500 * 4096;

using CFileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

CFileHandle OpenForReading(const char* name) {
    CFileHandle file(fopen(Cp1252ToUtf8(name ? name : "").c_str(), "rb"), fclose);
    if (!file)
        fprintf(stderr, "%s: %s\n", name ? name : "", strerror(errno));
    return file;
}

// Extends head with the next bytes of the file up to limit bytes in all.
void ReadUpTo(FILE* file, std::string& head, size_t limit) {
    size_t had = head.size();
    if (had >= limit)
        return;
    head.resize(limit);
    head.resize(had + fread(head.data() + had, 1, limit - had, file));
}

bool EndsInLineFeed(const std::string& line) {
    return !line.empty() && line.back() == '\n';
}

// 4 when every line ends in a line feed and all are alike long, 2 when their lengths
// differ, 3 when a line has no line feed (too long, or the last line of the file).
int LayoutKind(const std::vector<std::string>& lines) {
    bool sameLength = true;
    for (const std::string& line : lines) {
        if (!EndsInLineFeed(line))
            return 3;
        sameLength = sameLength && line.size() == lines.front().size();
    }
    return sameLength ? 4 : 2;
}

int FindDelimiter(const std::vector<std::string>& lines, CTextLayout& layout) {
    CDelimiterSearch search(lines);
    int result = search.Run();
    if (result != kLayoutFound)
        return result;
    layout.cDelimiter = search.Delimiter();
    layout.cEncloser = search.Encloser();
    layout.nFields = CountFields(lines.front(), layout.cDelimiter, layout.cEncloser);
    return kLayoutFound;
}

int FindFields(const std::string& head, CTextLayout& layout) {
    if (!FindFieldBoundaries(head, layout.nRecLen, layout.fields) || layout.fields.empty())
        return kNoFields;
    layout.nFields = static_cast<int>(layout.fields.size());
    return kLayoutFound;
}

} // namespace

std::vector<std::string> SampleLines(const std::string& head) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < head.size() && lines.size() < kMostLines) {
        size_t most = std::min(kLineBuffer - 1, head.size() - at);
        const void* feed = memchr(head.data() + at, '\n', most);
        size_t length = feed ? static_cast<const char*>(feed) - (head.data() + at) + 1 : most;
        lines.push_back(head.substr(at, length));
        at += length;
    }
    return lines;
}

int AnalyseTextLayout(const char* name, CTextLayout& layout) {
    layout = CTextLayout();
    CFileHandle file = OpenForReading(name);
    if (!file)
        return kFileNotReadable;
    std::string head;
    ReadUpTo(file.get(), head, kLineSampleBytes);
    std::vector<std::string> lines = SampleLines(head);
    if (lines.empty())
        return kNoRecordLength;
    layout.nKind = LayoutKind(lines);
    if (layout.nKind == 2)
        return FindDelimiter(lines, layout);
    ReadUpTo(file.get(), head, kHeadBytes);
    layout.nRecLen =
        layout.nKind == 4 ? static_cast<int>(lines.front().size()) : CRecordLengthSearch(head).Run();
    if (layout.nRecLen < 0)
        return kNoRecordLength;
    return FindFields(head, layout);
}

} // namespace pk::detail
