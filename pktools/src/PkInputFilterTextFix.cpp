// Fixed-length records: layout, cursor and field access.
#include <pktools/PkInputFilterTextFix.h>

#include <cstdlib>
#include <new>

CPkInputFilterTextFix::CPkInputFilterTextFix() {
    m_nType = textFix;
}

CPkInputFilterTextFix::~CPkInputFilterTextFix() {
    delete[] m_pRecord;
}

// A length from the settings may be absurd: without memory for it no record is read.
void CPkInputFilterTextFix::AllocateRecord() {
    delete[] m_pRecord;
    // With nothrow, a failed allocation leaves m_pRecord null, and NextRow then answers false. The
    // spare bytes are never read as a field because Value stays within m_nRecordLen.
    m_pRecord = new (std::nothrow) char[static_cast<size_t>(m_nRecordLen) + 10];
    m_bRecordValid = false;
}

void CPkInputFilterTextFix::RecordLen(int n) {
    // A negative length becomes 0, so NextRow reads nothing and RecordsInFile counts no records.
    m_nRecordLen = n > 0 ? n : 0;
    AllocateRecord();
    SetModified(true);
}

void CPkInputFilterTextFix::Skip(int n) {
    // The skip is checked against the file size stored by the last Init: a value below 0, or at or
    // past the end, becomes 0.
    m_nSkip = n >= 0 && n < m_n64FileSize ? n : 0;
    SetModified(true);
}

void CPkInputFilterTextFix::NumCols(int n) {
    if (n < 1)
        n = 0;
    if (n == m_nCols)
        return;
    SetColNameSize(n);
    // The width list shrinks or grows to n entries. New columns get width 0, which Value reads as
    // empty.
    while (m_aColLen.GetSize() > n)
        m_aColLen.RemoveAt(m_aColLen.GetSize() - 1);
    while (m_aColLen.GetSize() < n)
        m_aColLen.Add(0);
    m_nCols = n;
    SetModified(true);
}

void CPkInputFilterTextFix::ColLen(int col, int width) {
    if (col >= 0 && col < NumCols())
        m_aColLen[col] = width;
}

int CPkInputFilterTextFix::ColLen(int col) const {
    return col >= 0 && col < NumCols() ? m_aColLen[col] : 0;
}

int CPkInputFilterTextFix::ColOffset(int col) const {
    if (col < 0 || col >= NumCols())
        return -1;
    // The offset is the sum of the widths before col: widths 5, 8 and 3 put column 2 at 13. Sums
    // beyond the int range are capped at its maximum.
    long long offset = 0;
    for (int i = 0; i < col; ++i)
        offset += m_aColLen[i];
    return offset > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(offset);
}

long CPkInputFilterTextFix::RecordsInFile() const {
    // Counts whole records after the skipped bytes: a 1000-byte file, skip 40 and length 96 give
    // 960 / 96 = 10. A partial record at the end is not counted.
    __int64 bytes = m_n64FileSize - m_nSkip;
    if (m_nRecordLen <= 0 || bytes <= 0)
        return 0;
    return static_cast<long>(bytes / m_nRecordLen);
}

void CPkInputFilterTextFix::recalcNumRecords() {
    m_nRecords = RecordsInFile();
}

// A file of a single record keeps it even when the first row holds names.
long CPkInputFilterTextFix::NumRows() {
    long records = RecordsInFile();
    // With names on, 10 records give 9 rows, but 1 record still gives 1.
    return records >= 2 && m_bFirstRowHasNames ? records - 1 : records;
}

bool CPkInputFilterTextFix::SeekToRecord(long index) {
    if (!m_pFile || !m_pFile->IsOpen())
        return false;
    __int64 header = m_bFirstRowHasNames ? 1 : 0;
    // The names record, when present, comes first after the skip: skip 40, length 96 and names on
    // put row 0 at 136.
    __int64 pos = m_nSkip + static_cast<__int64>(m_nRecordLen) * (header + index);
    return m_pFile->Seek(pos, CPkFile::begin) == pos;
}

bool CPkInputFilterTextFix::NextRow() {
    m_bRecordValid = false;
    if (!m_pRecord || m_nRecordLen <= 0 || !m_pFile || !m_pFile->IsOpen())
        return false;
    // Only a full record counts. After a short read at the end, Value returns empty strings.
    m_bRecordValid = m_pFile->Read(m_pRecord, m_nRecordLen) == m_nRecordLen;
    return m_bRecordValid;
}

bool CPkInputFilterTextFix::FirstRow() {
    m_bRecordValid = false;
    return SeekToRecord(0) && NextRow();
}

bool CPkInputFilterTextFix::AbsoluteRow(long row) {
    m_bRecordValid = false;
    if (row < 0 || row >= NumRows())
        return false;
    // Seeks straight to the row instead of stepping forward from the first row as the base does.
    return SeekToRecord(row) && NextRow();
}

void CPkInputFilterTextFix::Value(int col, CPkString& value) {
    value.Empty();
    if (col < 0)
        col += NumCols();
    if (!m_bRecordValid || col < 0 || col >= NumCols())
        return;
    // Example: with widths 5, 8 and 3 and a record length of 15, column 2 would end at byte 16,
    // past 15, so it reads as empty.
    long long offset = ColOffset(col), width = ColLen(col);
    // Negative widths before the column would put it in front of the record.
    if (width <= 0 || offset < 0 || offset + width > m_nRecordLen)
        return;
    value = CPkString(m_pRecord + offset, static_cast<int>(width));
    // Only trailing padding is removed; leading spaces stay in the value.
    value.TrimRight();
}

void CPkInputFilterTextFix::Init(const CPkString& fileName) {
    CPkInputFilter::Init(fileName);
    AllocateRecord();
    // The size is read once here; Skip, RecordsInFile and NumRows use it until the next Init.
    m_n64FileSize = m_pFile ? m_pFile->GetSize() : 0;
    recalcNumRecords();
    if (m_bFirstRowHasNames)
        LoadColumnNames();
    SetModified(true);
}

// The header record follows the skipped bytes, like the data records do.
void CPkInputFilterTextFix::LoadColumnNames() {
    if (!m_pFile || !m_pFile->IsOpen() || m_pFile->Seek(m_nSkip, CPkFile::begin) != m_nSkip)
        return;
    // Reads the names record into the record buffer. If the read fails, m_bRecordValid is false,
    // every name stays empty and ColName falls back to the default names. The file is left
    // positioned after this record.
    NextRow();
    SetColNameSize(NumCols());
    for (int i = 0; i < NumCols(); ++i) {
        CPkString name;
        Value(i, name);
        m_aColNames[i] = name;
    }
}

void CPkInputFilterTextFix::CopyFrom(CPkInputFilter* other) {
    CPkInputFilter::CopyFrom(other);
    auto* fix = dynamic_cast<CPkInputFilterTextFix*>(other);
    if (!fix || fix == this)
        return;
    // The widths are replaced rather than appended, so that they always match the columns.
    m_nSkip = fix->m_nSkip;
    m_nRecordLen = fix->m_nRecordLen;
    m_aColLen = fix->m_aColLen;
    m_nCols = fix->m_nCols;
    // Names are only sized to the copied columns, not loaded, and the buffer is reallocated for
    // the copied record length.
    SetColNameSize(m_nCols);
    AllocateRecord();
}

void CPkInputFilterTextFix::WriteConfig(CPkConfigFile& cfg, const CPkString& section) {
    cfg.SetValue(section, "recordlength", m_nRecordLen);
    cfg.SetValue(section, "skip", m_nSkip);
    cfg.SetValue(section, "columns", NumCols());
    CPkString widths;
    for (int i = 0; i < NumCols(); ++i) {
        // Each width is followed by a colon, which is what ReadConfig splits on.
        widths += m_aColLen[i];
        widths += ":";
    }
    cfg.SetValue(section, "fieldlength", widths);
}

void CPkInputFilterTextFix::ReadConfig(CPkConfigFile& cfg, const CPkString& section) {
    int recordLen = 0, skip = 0, columns = 0;
    CPkString widths;
    cfg.GetValue(section, "recordlength", recordLen);
    cfg.GetValue(section, "skip", skip);
    cfg.GetValue(section, "columns", columns);
    cfg.GetValue(section, "fieldlength", widths);
    // Order matters. Skip is checked against the stored file size, and NumCols sizes the width
    // list before ColLen writes into it. Missing widths stay 0 and extra ones are ignored.
    RecordLen(recordLen);
    Skip(skip);
    NumCols(columns);
    CPkStringTokenizer tokens(widths, ':');
    for (int i = 0; i < tokens.NumberOfTokens() && i < NumCols(); ++i)
        ColLen(i, atoi(tokens[i]));
}

void CPkInputFilterTextFix::StartDescription(CPkString& line) {
    // Lists the format, the character set, the record length, the column count and one line per
    // column width, then hands out the first line.
    ClearDescription();
    AddDescription("Text fix");
    if (CharSet() == CPkFile::ascii)
        AddDescription("Zeichensatz ascii");
    if (CharSet() == CPkFile::ansi)
        AddDescription("Zeichensatz ansi");
    // These descriptions carry the a-umlaut of "Länge" as the DOS byte 0x84.
    CPkString text;
    text.Format("Satzl\x84nge: %d", m_nRecordLen);
    AddDescription(text);
    text.Format("Spalten: %d", NumCols());
    AddDescription(text);
    for (int i = 0; i < NumCols(); ++i) {
        text.Format("Spalte %d, L\x84nge %d", i + 1, m_aColLen[i]);
        AddDescription(text);
    }
    NextDescription(line);
}
