// Delimited text reader: construction, settings, description and field access.
#include "PkLineSource.h"
#include "PkRecordCacheIndex.h"
#include "PkRecordScan.h"

#include <pktools/PkInputFilterText.h>

// A zero delimiter or escape falls back to ';' or '\\'. A zero encloser is kept and turns
// enclosing off.
CPkInputFilterTextVar::CPkInputFilterTextVar(char delimiter, char encloser, char escape)
    : m_cEscape(escape ? escape : '\\'), m_cEncloser(encloser), m_cDelimiter(delimiter ? delimiter : ';'),
      m_pSource(new CPkLineSource), m_pCacheIndex(new CPkRecordCacheIndex),
      m_pScan(new pk::detail::CPkRecordScan) {
    m_nType = textVar;
}

CPkInputFilterTextVar::~CPkInputFilterTextVar() {
    delete[] m_pBuffer;
    delete m_pIndexFile;
}

// Record boundaries depend on the encloser and escape, so cached records are dropped too.
void CPkInputFilterTextVar::Delimiter(char delimiter) {
    m_cDelimiter = delimiter ? delimiter : ';';
    ClearCache();
    SetModified(true);
}

void CPkInputFilterTextVar::Encloser(char encloser) {
    m_cEncloser = encloser;
    ClearCache();
    SetModified(true);
}

void CPkInputFilterTextVar::Escape(char escape) {
    m_cEscape = escape ? escape : '\\';
    ClearCache();
    SetModified(true);
}

void CPkInputFilterTextVar::Skip(int n) {
    if (n < 0)
        n = 0;
    // The known count shifts by the change in skipped lines: 100 records, with skip going from 2
    // to 5, gives 97. An unknown count (0) stays unknown.
    if (m_nRecords > 0)
        m_nRecords -= n - m_nSkip;
    m_nSkip = n;
    SetModified(true);
}

int CPkInputFilterTextVar::NumCols() const {
    return m_nColumns;
}

void CPkInputFilterTextVar::NumCols(int n) {
    // After Init the field slots may outnumber the declared columns; both follow n.
    if (n < 0 || (n == m_nCols && n == m_nColumns))
        return;
    m_nColumns = m_nCols = n;
    // assign discards the values held in the field slots.
    m_vecFields.assign(n);
    SetColNameSize(n);
    SetModified(true);
}

void CPkInputFilterTextVar::ResizeVecFields(int n) {
    m_vecFields.resize(n > 0 ? n : 0);
}

void CPkInputFilterTextVar::Value(int col, CPkString& value) {
    // m_nCols is clamped to the slot count. A negative col then counts from the end, so -1 with 5
    // columns gives column 4.
    if (m_nCols > m_vecFields.size())
        m_nCols = m_vecFields.size();
    if (col < 0)
        col += m_nCols;
    if (col >= 0 && col < m_nCols)
        m_vecFields.Get(col, value);
    else
        value.Empty();
}

bool CPkInputFilterTextVar::EmptyRow() {
    return m_bEmptyRow;
}

void CPkInputFilterTextVar::FileSeek(__int64 pos) {
    // Only the source moves. m_nLine and the row start keep their old values.
    m_pSource->SetPos(pos);
}

void CPkInputFilterTextVar::ClearCache() {
    m_aCache.RemoveAll();
    // Resetting the next slot makes overwriting start at slot 0 once the cache fills again.
    m_nCacheNext = 0;
    m_pCacheIndex->Clear();
}

void CPkInputFilterTextVar::CopyFrom(CPkInputFilter* other) {
    CPkInputFilter::CopyFrom(other);
    auto* text = dynamic_cast<CPkInputFilterTextVar*>(other);
    // The text settings are taken only from a reader whose type is textVar, so a fixed-width
    // source passes on just the base settings. The cache is dropped because the copied characters
    // change record boundaries.
    if (!text || other->InputFilterType() != textVar)
        return;
    m_nCols = text->m_nCols;
    m_cEscape = text->m_cEscape;
    m_cDelimiter = text->m_cDelimiter;
    m_cEncloser = text->m_cEncloser;
    m_nSkip = text->m_nSkip;
    m_nColumns = text->m_nColumns;
    if (m_vecFields.size() < m_nCols)
        m_vecFields.resize(m_nCols);
    ClearCache();
}

void CPkInputFilterTextVar::WriteConfig(CPkConfigFile& cfg, const CPkString& section) {
    cfg.SetValue(section, "skip", m_nSkip);
    // Characters are stored as signed ints, so bytes above 0x7F are written as negative numbers.
    // ReadConfig's cast to char gives the same byte back.
    cfg.SetValue(section, "delimiter", static_cast<int>(static_cast<signed char>(m_cDelimiter)));
    cfg.SetValue(section, "encloser", static_cast<int>(static_cast<signed char>(m_cEncloser)));
    cfg.SetValue(section, "escape", static_cast<int>(static_cast<signed char>(m_cEscape)));
    cfg.SetValue(section, "columns", NumCols());
    // A nonzero stored count lets Init skip counting the records.
    cfg.SetValue(section, "recordcount", static_cast<int>(m_nRecords));
    cfg.SetValue(section, "firstRowHasNames", m_bFirstRowHasNames ? 1 : 0);
    cfg.SetValue(section, "charset", CharSet());
}

namespace {

int ReadInt(CPkConfigFile& cfg, const CPkString& section, const char* key, int byDefault) {
    // value starts at byDefault, which is returned unless GetValue overwrites it.
    int value = byDefault;
    cfg.GetValue(section, key, value);
    return value;
}

} // namespace

void CPkInputFilterTextVar::ReadConfig(CPkConfigFile& cfg, const CPkString& section) {
    Skip(ReadInt(cfg, section, "skip", 0));
    Delimiter(static_cast<char>(ReadInt(cfg, section, "delimiter", ';')));
    Encloser(static_cast<char>(ReadInt(cfg, section, "encloser", '"')));
    Escape(static_cast<char>(ReadInt(cfg, section, "escape", '\\')));
    NumCols(ReadInt(cfg, section, "columns", 1));
    m_nRecords = ReadInt(cfg, section, "recordcount", 0);
    SetFirstRowHasNames(ReadInt(cfg, section, "firstRowHasNames", 0) != 0);
    CharSet(ReadInt(cfg, section, "charset", CPkFile::ansi));
}

namespace {

CPkString CharLine(const char* label, char c) {
    CPkString line;
    // For example, ';' gives "Delimiter: ; (0x3b)".
    line.Format("%s: %c (0x%02x)", label, c, static_cast<unsigned char>(c));
    return line;
}

} // namespace

void CPkInputFilterTextVar::StartDescription(CPkString& line) {
    ClearDescription();
    int charSet = CharSet();
    // A character set other than ascii or ansi adds an empty line.
    AddDescription(charSet == CPkFile::ascii  ? "Zeichensatz ascii"
                   : charSet == CPkFile::ansi ? "Zeichensatz ansi"
                                              : "");
    AddDescription("Text variabel");
    if (m_cEscape)
        AddDescription(CharLine("Escape", m_cEscape));
    if (m_cDelimiter)
        AddDescription(CharLine("Delimiter", m_cDelimiter));
    if (m_cEncloser)
        AddDescription(CharLine("Encloser", m_cEncloser));
    CPkString columns;
    columns.Format("Spalten: %d", m_nCols);
    AddDescription(columns);
    // The first line is handed back here; the rest of the list is kept after it.
    NextDescription(line);
}
