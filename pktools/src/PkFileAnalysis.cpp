// What kind of file an unknown address file is: its code page, its type and, for text,
// its layout.
#include "PkDelimiterSearch.h"
#include "PkTextLayout.h"

#include <pktools/PkFile.h>

#include <cstdio>
#include <cstring>

namespace {

const long kCharSetSample = 10240;

// The umlauts and sharp s in the DOS and in the Windows code page.
const unsigned char kDosLetters[] = {0x84, 0x8E, 0x94, 0x99, 0x81, 0x9A, 0xE1};
const unsigned char kWindowsLetters[] = {0xE4, 0xC4, 0xF6, 0xD6, 0xFC, 0xDC, 0xDF};

bool InRange(unsigned char value, int low, int high) {
    return value >= low && value <= high;
}

bool LooksLikeDBase2(const unsigned char* head, long length) {
    return length >= 8 && head[0] == 2 && InRange(head[4], 1, 12) && InRange(head[3], 1, 31);
}

bool LooksLikeDBase3(const unsigned char* head, long length) {
    return length >= 32 && (head[0] == 0x03 || head[0] == 0x83) && InRange(head[2], 1, 12) &&
           InRange(head[3], 1, 31);
}

// Jet and ACE databases name their engine at offset 4; our own database files are SQLite.
bool LooksLikeAccess(const unsigned char* head, long length) {
    auto at = [&](long offset, const char* text, long n) {
        return length >= offset + n && memcmp(head + offset, text, static_cast<size_t>(n)) == 0;
    };
    return at(4, "Standard Jet DB", 15) || at(4, "Standard ACE DB", 15) || at(0, "SQLite format 3", 16);
}

bool NamedLikeExcel(const CPkString& name) {
    return name.GetLength() > 4 && name.Right(4).CompareNoCase(".xls") == 0;
}

// Counts in 8 bits, as the scores always have: 256 occurrences count as none.
int Score(const unsigned char (&counts)[256], const unsigned char (&letters)[7]) {
    int score = 0;
    for (unsigned char letter : letters)
        score += counts[letter];
    return score;
}

} // namespace

void CPkFile::Analyse() {
    AnalyseCharSet();
    AnalyseFileType();
}

void CPkFile::AnalyseCharSet() {
    if (!IsOpen())
        return;
    __int64 position = Tell();
    unsigned char sample[kCharSetSample];
    Seek(0, begin);
    long length = Read(sample, kCharSetSample, true);
    unsigned char counts[256] = {};
    for (long i = 0; i < length; ++i)
        ++counts[sample[i]];
    FileCharSet(Score(counts, kDosLetters) > Score(counts, kWindowsLetters) ? ascii : ansi);
    Seek(position, begin);
}

void CPkFile::AnalyseFileType() {
    if (!IsOpen())
        return;
    __int64 position = Tell();
    unsigned char head[32] = {};
    Seek(0, begin);
    long length = Read(head, sizeof head, true);
    Seek(position, begin);
    fileType type = unknown;
    if (LooksLikeDBase2(head, length))
        type = dbase2;
    else if (LooksLikeDBase3(head, length))
        type = dbase3;
    else if (LooksLikeAccess(head, length))
        type = access;
    else if (NamedLikeExcel(m_FileName))
        type = excel;
    if (type != unknown)
        FileCharSet(ascii);
    else if (AnalyseTextLayout() == pk::detail::kLayoutFound)
        type = Layout().nKind == 2 ? textvar : textfix;
    m_FileType = type;
}

int CPkFile::AnalyseTextLayout() {
    PKFILELAYOUT& layout = Layout();
    layout.Clear();
    snprintf(layout.szFileName, sizeof layout.szFileName, "%s", static_cast<const char*>(m_FileName));
    pk::detail::CTextLayout found;
    int result = pk::detail::AnalyseTextLayout(m_FileName, found);
    if (result != pk::detail::kLayoutFound)
        return result;
    layout.nKind = found.nKind;
    layout.nRecLen = found.nRecLen;
    layout.cDelimiter = found.cDelimiter;
    layout.cEncloser = found.cEncloser;
    // Delimited files get descriptors too (all zero), so that every copy of the record finds
    // as many descriptors as it counts fields.
    layout.SetFieldCount(found.nFields);
    for (size_t i = 0; i < found.fields.size() && i < size_t(layout.nFields); ++i)
        layout.pFields[i] = found.fields[i];
    return result;
}
