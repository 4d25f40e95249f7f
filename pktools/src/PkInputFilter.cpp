/*
 * Implements the base input filter that the format readers derive from. It holds the file object,
 * the column and record counts, the column names and a list of description lines, and by default
 * yields no rows. Init either opens a file that the filter owns or rewinds the current one, and
 * then clears the names so that a reader can load its own. A filter either owns its CPkFile,
 * marked by m_bOwnFile, and deletes it, or borrows one handed in through UseFile or copied from
 * another filter.
 */
#include <pktools/PkInputFilter.h>

CPkInputFilter::CPkInputFilter() : m_pFile(new CPkFile()) {}

// Starts with no file and takes everything else through the assignment operator, so the copy
// shares other's file without owning it.
CPkInputFilter::CPkInputFilter(const CPkInputFilter& other) : m_pFile(nullptr) {
    *this = other;
}

CPkInputFilter& CPkInputFilter::operator=(const CPkInputFilter& other) {
    if (this == &other)
        return *this;
    if (m_bOwnFile)
        delete m_pFile;
    // The file object is shared, not duplicated: it stays with other's owner, and this filter does
    // not delete it.
    m_pFile = other.m_pFile;
    m_bOwnFile = false;
    m_nCols = other.m_nCols;
    m_nRecords = other.m_nRecords;
    m_strFileName = other.m_strFileName;
    m_nType = other.m_nType;
    m_aDescription = other.m_aDescription;
    m_nDescription = other.m_nDescription;
    m_bReportWrongInput = other.m_bReportWrongInput;
    m_bNoCache = other.m_bNoCache;
    m_bModified = other.m_bModified;
    m_aColNames = other.m_aColNames;
    m_bFirstRowHasNames = other.m_bFirstRowHasNames;
    m_nCharSet = other.m_nCharSet;
    return *this;
}

CPkInputFilter::~CPkInputFilter() {
    if (m_bOwnFile)
        delete m_pFile;
}

void CPkInputFilter::Delete() {
    delete this;
}

const char* CPkInputFilter::FileName() const {
    return m_pFile ? static_cast<const char*>(m_pFile->FileName()) : nullptr;
}

CPkString CPkInputFilter::DefaultColName(int col) {
    CPkString name;
    // The fallback name numbers columns from 1, so column 2 becomes "Feld 3".
    name.Format("Feld %d", col + 1);
    return name;
}

void CPkInputFilter::ColName(int col, CPkString& name) {
    name.Empty();
    if (col >= 0 && col < m_aColNames.GetSize())
        name = m_aColNames[col];
    // A column that is out of range, or whose stored name is empty, gets the default name.
    if (name.IsEmpty())
        name = DefaultColName(col);
}

void CPkInputFilter::SetColName(int col, const CPkString& name) {
    if (col >= 0 && col < m_aColNames.GetSize())
        m_aColNames[col] = name;
}

int CPkInputFilter::NumCols() const {
    return m_nCols;
}

long CPkInputFilter::NumRows() {
    long rows = CalculateRecordCount();
    bool textReader = m_nType == textFix || m_nType == textVar || m_nType == textVarFix;
    // Text readers count the names row as a record, so it is dropped. A result below 0, as with no
    // records and names on, is clamped to 0.
    if (m_bFirstRowHasNames && textReader)
        --rows;
    return rows < 0 ? 0 : rows;
}

bool CPkInputFilter::FirstRow() {
    return NextRow();
}

// The base reader has no rows. Readers override NextRow, Value and EmptyRow.
bool CPkInputFilter::NextRow() {
    return false;
}

// Reaches a row by rewinding with FirstRow and then stepping row times with NextRow, so row 3
// costs one FirstRow and three NextRow calls. Any failed step gives false.
bool CPkInputFilter::AbsoluteRow(long row) {
    if (row < 0 || row >= NumRows())
        return false;
    if (!FirstRow())
        return false;
    for (long i = 0; i < row; ++i)
        if (!NextRow())
            return false;
    return true;
}

void CPkInputFilter::Value(int, CPkString& value) {
    value.Empty();
}

bool CPkInputFilter::EmptyRow() {
    return false;
}

void CPkInputFilter::Init(const CPkString& fileName) {
    // A non-empty name opens a file of this filter's own. An empty name rewinds the current file,
    // if it is open, instead of reopening it.
    if (!fileName.IsEmpty()) {
        m_strFileName = fileName;
        // A file handed in with UseFile belongs to the caller: open a file object of our own.
        if (!m_pFile || !m_bOwnFile) {
            m_pFile = new CPkFile();
            m_bOwnFile = true;
            if (m_nCharSet)
                m_pFile->FileCharSet(m_nCharSet);
        }
        // A failed open throws, passing the file name in parentheses as extra text.
        if (!m_pFile->Open(fileName, CPkFile::read | CPkFile::binary)) {
            CPkString extra = CPkString("(") + static_cast<const char*>(fileName) + ")";
            CPkException::Throw(13, extra);
        }
        SetModified(true);
    } else if (m_pFile && m_pFile->IsOpen()) {
        m_pFile->SeekToBegin();
    }
    // Names are cleared in every case; readers that take names from the file load them after this.
    m_aColNames.RemoveAll();
}

int CPkInputFilter::InputFilterType() const {
    return m_nType;
}

void CPkInputFilter::ClearDescription() {
    m_aDescription.RemoveAll();
    m_nDescription = 0;
}

void CPkInputFilter::AddDescription(const char* line) {
    CPkString text(line);
    m_aDescription.Add(text);
}

void CPkInputFilter::StartDescription(CPkString& line) {
    ClearDescription();
    AddDescription("unbekanntes Format");
    NextDescription(line);
}

void CPkInputFilter::NextDescription(CPkString& line) {
    line.Empty();
    // m_nDescription is a read cursor that advances after each line, so once the list is used up
    // the line stays empty until ClearDescription resets it.
    if (m_nDescription >= 0 && m_nDescription < m_aDescription.GetSize())
        line = m_aDescription[m_nDescription++];
}

// Only the buffer and file character sets are taken from other's file; readers copy their layout
// themselves.
void CPkInputFilter::CopyFrom(CPkInputFilter* other) {
    if (!other || !other->m_pFile || !m_pFile)
        return;
    m_pFile->BufferCharSet(other->m_pFile->BufferCharSet());
    m_pFile->FileCharSet(other->m_pFile->FileCharSet());
}

void CPkInputFilter::WriteConfig(CPkConfigFile&, const CPkString&) {}

void CPkInputFilter::ReadConfig(CPkConfigFile&, const CPkString&) {}

bool CPkInputFilter::GetFirstRowHasNames() const {
    return m_bFirstRowHasNames;
}

void CPkInputFilter::LoadColumnNames() {
    m_aColNames.RemoveAll();
}

bool CPkInputFilter::CreateIndexFile(CPkInterActive::CProgressDisplay*) {
    return true;
}

void CPkInputFilter::ReportWrongInput(bool on) {
    m_bReportWrongInput = on;
}

void CPkInputFilter::NoCache(bool on) {
    m_bNoCache = on;
}

__int64 CPkInputFilter::getActPosInFile() const {
    return 0;
}

long CPkInputFilter::CalculateRecordCount() {
    return m_nRecords;
}

void CPkInputFilter::AddColName(const CPkString& name) {
    m_aColNames.Add(name);
}

void CPkInputFilter::SetColNameSize(int n) {
    m_aColNames.SetSize(n);
}

void CPkInputFilter::SetFirstRowHasNames(bool on) {
    m_bFirstRowHasNames = on;
    // Turning names on sizes the list to the column count and then calls LoadColumnNames, whose
    // base form empties it again; readers override that call to fill the names.
    if (on) {
        SetColNameSize(NumCols());
        LoadColumnNames();
    } else {
        SetColNameSize(0);
    }
}

void CPkInputFilter::IsCompatible(CPkInputFilter* other) {
    // A null other passes; only differing column counts throw.
    if (other && other->NumCols() != NumCols())
        CPkException::Throw(14);
}

void CPkInputFilter::UseFile(CPkFile* file) {
    // Binary is the default mode, so only a file opened in text mode is refused.
    if (file && (file->Mode() & CPkFile::text))
        CPkException::Throw(18);
    // An owned file is deleted before the new one is adopted. A null file leaves the filter
    // without one.
    if (m_bOwnFile)
        delete m_pFile;
    m_pFile = file;
    m_bOwnFile = false;
    if (m_pFile && m_nCharSet)
        m_pFile->FileCharSet(m_nCharSet);
}

void CPkInputFilter::CharSet(int charSet) {
    // The stored set is also applied to files that Init opens or UseFile adopts later. The getter
    // reads the set back from the file and gives 0 when there is none.
    m_nCharSet = charSet;
    if (m_pFile)
        m_pFile->FileCharSet(charSet);
}

int CPkInputFilter::CharSet() const {
    return m_pFile ? m_pFile->FileCharSet() : 0;
}

void CPkInputFilterDB::CloseResources() {}

void CPkInputFilterDB::InitTable(const char*, CPkInputFilterDB::tabletype, bool) {}
