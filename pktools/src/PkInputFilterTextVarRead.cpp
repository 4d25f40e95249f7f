// Delimited text reader: assembling one record from line chunks, and the record cache.
#include "PkLineSource.h"
#include "PkRecordCacheIndex.h"
#include "PkRecordScan.h"

#include <pktools/PkInputFilterText.h>

#include <cstring>

namespace {
const long kChunkSize = 1024;
const int kMaxChunks = 10;
// Room a record buffer gets beyond the record that made it grow.
const int kRecordRoom = 64;

// Most lines hold no escape, encloser or NUL before their line feed: for them one scan of
// the bytes ahead finds both where the chunk ends (behind the line feed) and where the
// record ends (at it), and the line source need not look for the line feed first. Returns
// such a line, taken from the source, with got and end as ReadLine and SearchNewLine give
// them; null, and nothing taken, for any other line.
const char* TakePlainLine(CPkLineSource& source, CPkFile& file, const pk::detail::CPkByteScan& recordEnd,
                          long& got, int& end) {
    long ahead = 0;
    const char* bytes = source.Peek(file, kChunkSize, ahead);
    int first = recordEnd.Find(bytes, 0, static_cast<int>(ahead));
    if (first >= ahead || bytes[first] != '\n')
        return nullptr;
    source.SetPos(source.Pos() + first + 1);
    got = first + 1;
    end = first;
    return bytes;
}

} // namespace

bool CPkInputFilterTextVar::ReadNextLine() {
    if (!m_pFile || !m_pFile->IsOpen())
        return false;
    if (m_pSource->Bind(*m_pFile))
        ClearCache();
    if (!m_pBuffer) {
        m_nBufSize = kChunkSize;
        m_pBuffer = new char[m_nBufSize];
    }
    m_pBuffer[0] = 0;
    m_n64RowStart = m_pSource->Pos();
    if (m_bNoCache || !LookUpCache()) {
        const char* text = nullptr;
        int length = 0;
        if (!ReadChunks(text, length))
            return false;
        if (!text)
            text = m_pBuffer;
        if (m_bParseFields) {
            // Fast counting reads every record once; caching those would only churn.
            if (!m_bNoCache && length > 0)
                StoreInCache(m_pSource->Pos(), text, length);
            else
                CopyRecordText(m_strActRow, text, length);
        }
    }
    if (!m_bParseFields)
        m_strActRow.Empty();
    ++m_nLine;
    return true;
}

// Gathers the chunks of one record; false at the end of the data. A record that ends in
// its first chunk is not copied: text points to it where the line source holds it (valid
// until the source reads on). A longer one is gathered in m_pBuffer and text stays null.
bool CPkInputFilterTextVar::ReadChunks(const char*& text, int& length) {
    m_bInQuote = m_bCloseAhead = m_bEscapeAhead = false;
    m_bFieldAhead = true;
    m_pScan->Follow(m_cDelimiter, m_cEncloser, m_cEscape);
    bool afterCut = m_n64RowStart == m_n64CutEnd;
    for (int i = 0; i < kMaxChunks; ++i) {
        __int64 chunkStart = m_pSource->Pos();
        long got = 0;
        int end = 0;
        const char* chunk = m_bInQuote || m_bEscapeAhead
                                ? nullptr
                                : TakePlainLine(*m_pSource, *m_pFile, m_pScan->RecordEnd(), got, end);
        if (!chunk) {
            chunk = m_pSource->NextChunk(*m_pFile, kChunkSize, got);
            if (got <= 0)
                return i > 0;
            end = SearchNewLine(chunk, static_cast<int>(got));
        }
        if (end == got || chunk[end] != '\n') {
            AppendToBuffer(chunk, end, length, kChunkSize);
            continue;
        }
        // The record ends inside this chunk: continue reading right behind it.
        m_pSource->SetPos(chunkStart + end + 1);
        int n = end;
        while (n > 0 && chunk[n - 1] == '\r')
            --n;
        // A line end split between two chunks: its carriage returns ended the last one.
        if (n == 0)
            while (length > 0 && m_pBuffer[length - 1] == '\r')
                m_pBuffer[--length] = 0;
        if (n == 0 && length == 0 && afterCut) {
            // The line end of a line cut into records is no empty line.
            afterCut = false;
            m_n64RowStart = m_pSource->Pos();
            i = -1;
            continue;
        }
        // An empty line ends the data; the last piece of a longer record may be empty.
        if (n == 0 && length == 0 && !m_bSkipping)
            return false;
        if (length == 0) {
            text = chunk;
            length = n;
            return true;
        }
        AppendToBuffer(chunk, n, length, n + 10);
        return true;
    }
    // Ten chunks without a record end: the record is cut here; a fast count stops.
    m_n64CutEnd = m_pSource->Pos();
    return m_bParseFields;
}

void CPkInputFilterTextVar::AppendToBuffer(const char* text, int n, int& length, int growStep) {
    if (length + n + 10 > m_nBufSize) {
        int size = m_nBufSize + (growStep > n + 10 ? growStep : n + 10);
        char* grown = new char[size];
        memcpy(grown, m_pBuffer, length);
        delete[] m_pBuffer;
        m_pBuffer = grown;
        m_nBufSize = size;
    }
    memcpy(m_pBuffer + length, text, n);
    length += n;
    m_pBuffer[length] = 0;
}

// Only NUL, line feed, escape and encloser can end a record or change the quote state;
// the scan jumps from one of them to the next. A record longer than a chunk is scanned as
// if it were one piece: what the chunk's last byte leaves open is decided by the first
// byte of the next chunk.
int CPkInputFilterTextVar::SearchNewLine(const char* chunk, int length) {
    m_pScan->Follow(m_cDelimiter, m_cEncloser, m_cEscape);
    const pk::detail::CPkByteScan& scan = m_pScan->RecordEnd();
    int from = TakeOverChunkEdge(chunk, length);
    char wanted = m_bInQuote ? m_cEncloser : '\n';
    for (int i = scan.Find(chunk, from, length); i < length; i = scan.Find(chunk, i + 1, length)) {
        char c = chunk[i];
        if (!c)
            return i;
        bool last = i + 1 == length;
        char next = last ? 0 : chunk[i + 1];
        if (m_cEscape && c == m_cEscape) {
            // An escaped character never ends a record nor opens or closes a field.
            if (last) {
                m_bEscapeAhead = true;
                break;
            }
            if (!next)
                return i + 1;
            ++i;
            continue;
        }
        if (c != wanted) {
            bool fieldStart = i == 0 ? m_bFieldAhead : chunk[i - 1] == m_cDelimiter;
            if (m_cEncloser && c == m_cEncloser && fieldStart) {
                m_bInQuote = true;
                wanted = m_cEncloser;
            }
            continue;
        }
        if (!m_bInQuote)
            return i;
        if (last) {
            m_bCloseAhead = true;
            break;
        }
        if (next == m_cDelimiter || next == '\n' || next == '\r') {
            m_bInQuote = false;
            wanted = '\n';
        }
    }
    m_bFieldAhead = length > 0 && chunk[length - 1] == m_cDelimiter;
    return length;
}

// Settles what the last chunk of the record left open with the first byte of this one;
// returns where the scan of this chunk starts.
int CPkInputFilterTextVar::TakeOverChunkEdge(const char* chunk, int length) {
    bool escaped = m_bEscapeAhead, close = m_bCloseAhead;
    m_bEscapeAhead = m_bCloseAhead = false;
    if (close && length > 0 && (chunk[0] == m_cDelimiter || chunk[0] == '\n' || chunk[0] == '\r'))
        m_bInQuote = false;
    return escaped && length > 0 ? 1 : 0;
}

// The record text is followed by the spare bytes that let its fields be copied out in
// one move (CPkFieldValues); a buffer that grows gets room for longer records too.
void CPkInputFilterTextVar::CopyRecordText(CPkString& to, const char* text, int length) {
    int room = length + CPkFieldValues::kSpare;
    to.Reserve(to.GetCapacity() <= room ? room + kRecordRoom : room);
    to.Reuse(text, length);
}

bool CPkInputFilterTextVar::LookUpCache() {
    int slot = m_pCacheIndex->Find(m_n64RowStart);
    if (slot < 0)
        return false;
    SCacheEntry& entry = m_aCache[slot];
    m_strActRow = entry.strText;
    m_pSource->SetPos(entry.n64Next);
    return true;
}

// Appends while the cache has room, then overwrites the oldest entry.
void CPkInputFilterTextVar::StoreInCache(__int64 next, const char* text, int length) {
    int slot;
    if (m_aCache.GetSize() < kCacheSize) {
        SCacheEntry fresh;
        slot = m_aCache.Add(fresh);
    } else {
        slot = m_nCacheNext;
        m_nCacheNext = (m_nCacheNext + 1) % kCacheSize;
        m_pCacheIndex->Erase(m_aCache[slot].n64Start, slot);
    }
    SCacheEntry& entry = m_aCache[slot];
    entry.n64Start = m_n64RowStart;
    entry.n64Next = next;
    CopyRecordText(entry.strText, text, length);
    m_pCacheIndex->Insert(m_n64RowStart, slot);
    m_strActRow = entry.strText;
}
