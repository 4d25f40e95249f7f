// dBase III and dBase II tables: header, field descriptors, records.
#include <pktools/PkInputFilterDbase.h>

#include <cstring>
#include <new>

namespace {

const unsigned char kEndOfDescriptors = 0x0D;
const char kDeleted = '*';
// A 16-bit header length leaves room for at most this many 32-byte descriptors; a dBase II
// header has room for 32. A list running past that has lost its terminator.
const int kMaxDbase3Fields = 2046;
const int kMaxDbase2Fields = 32;
const int kDbase2HeaderLen = 521;

// Decodes a little-endian 16-bit value: the bytes 0x21 0x01 give 0x121, which is 289.
int Little16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// Decodes 32 bits the same way, lowest byte first.
unsigned long Little32(const unsigned char* p) {
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

} // namespace

CPkInputFilterDbase34::CPkInputFilterDbase34() {
    m_nType = dbase3;
    // Names come from the field descriptors, so this reader starts with names on.
    m_bFirstRowHasNames = true;
}

CPkInputFilterDbase34::~CPkInputFilterDbase34() {
    FreeLayout();
}

// Deletes every field and the record buffer and zeroes the counts, so a repeated or failed Init
// starts from an empty layout.
void CPkInputFilterDbase34::FreeLayout() {
    for (int i = 0; i < m_aFields.GetSize(); ++i)
        delete m_aFields[i];
    m_aFields.RemoveAll();
    delete[] m_pRecord;
    m_pRecord = nullptr;
    m_nCols = 0;
    m_nRecords = 0;
    m_nHeaderLen = 0;
    m_nRecordLen = 0;
}

void CPkInputFilterDbase34::AllocateRecord() {
    delete[] m_pRecord;
    // Allocates ten spare bytes past the record and fills them with spaces, so a buffer that holds
    // no data yields empty trimmed fields.
    m_pRecord = new char[static_cast<size_t>(m_nRecordLen) + 10];
    memset(m_pRecord, ' ', static_cast<size_t>(m_nRecordLen) + 10);
}

void CPkInputFilterDbase34::ReadDbase3Header() {
    unsigned char header[32];
    if (m_pFile->Read(header, sizeof header, true) != sizeof header)
        CPkException::Throw(12);
    // Only a first byte of 0x03 or 0x83 is taken as a dBase III header. The record count follows
    // at byte 4, the header length at byte 8 and the record length at byte 10.
    if (header[0] != 0x03 && header[0] != 0x83)
        CPkException::Throw(15);
    m_nRecords = static_cast<long>(Little32(header + 4));
    m_nHeaderLen = Little16(header + 8);
    m_nRecordLen = Little16(header + 10);
    AllocateRecord();
}

// Builds one field from a descriptor, placed behind the fields before it.
void CPkInputFilterDbase34::AddDescriptor(const unsigned char* descriptor, int descriptorSize, int& offset) {
    auto* field = new DBASEFIELD;
    // The name is the first ten bytes. It is terminated here because a stored name may fill all
    // ten.
    memcpy(field->name, descriptor, 10);
    field->name[10] = 0;
    CPkFile::Convert(CPkFile::ascii, CPkFile::ansi, reinterpret_cast<unsigned char*>(field->name),
                     static_cast<long>(strlen(field->name)));
    field->type = static_cast<char>(descriptor[11]);
    // A 32-byte descriptor keeps the field length at byte 16, a 16-byte one at byte 12.
    field->length = descriptorSize == 32 ? descriptor[16] : descriptor[12];
    field->offset = offset;
    // Fields lie one after another: lengths 10 and 5 give offsets 0 and 10. Value adds one for the
    // byte in front that NextRow checks for the deletion mark.
    offset += field->length;
    m_aFields.Add(field);
    AddColName(CPkString(field->name));
}

void CPkInputFilterDbase34::ReadDescriptors(int descriptorSize, int errorCode) {
    int maxFields = descriptorSize == 32 ? kMaxDbase3Fields : kMaxDbase2Fields;
    int offset = 0;
    for (;;) {
        // Zeroed so that a short read leaves no bytes from the previous descriptor.
        unsigned char descriptor[32] = {};
        long n = m_pFile->Read(descriptor, descriptorSize, true);
        // The terminator is checked before the length, so it ends the list even when it arrives in
        // a read shorter than a descriptor.
        if (n > 0 && descriptor[0] == kEndOfDescriptors)
            return;
        // A short read means the file ended before the terminator, and reaching the field limit
        // means the terminator is missing. Either case throws the format's error code.
        if (n < descriptorSize || m_aFields.GetSize() >= maxFields)
            CPkException::Throw(errorCode);
        AddDescriptor(descriptor, descriptorSize, offset);
    }
}

// A header may promise more records than the file holds; the count is what is there.
void CPkInputFilterDbase34::LimitRecordCount() {
    // Example: a 289-byte header, a 1289-byte file and 100-byte records fit 10 records, so a
    // header that claims 50 is cut to 10. A record length of 0 gives 0.
    __int64 bytes = m_pFile->GetSize() - m_nHeaderLen;
    __int64 fit = bytes > 0 && m_nRecordLen > 0 ? bytes / m_nRecordLen : 0;
    if (m_nRecords > fit)
        m_nRecords = static_cast<long>(fit);
}

void CPkInputFilterDbase34::Init(const CPkString& fileName) {
    InitLayout(fileName, 32, 12);
}

// Shared by both dBase formats, which differ only in descriptor size and in the error code thrown
// for a bad descriptor list.
void CPkInputFilterDbase34::InitLayout(const CPkString& fileName, int descriptorSize, int errorCode) {
    try {
        CPkInputFilter::Init(fileName);
        FreeLayout();
        // Without an open file, as after an empty name with no file open, the layout stays empty
        // and nothing throws.
        if (!m_pFile || !m_pFile->IsOpen())
            return;
        // The header and descriptors are read raw; the ascii setting applies to the record reads
        // that convert.
        m_pFile->FileCharSet(CPkFile::ascii);
        if (descriptorSize == 32)
            ReadDbase3Header();
        else
            ReadDbase2Header();
        ReadDescriptors(descriptorSize, errorCode);
        FinishLayout();
    } catch (CPkException*) {
        // On any failure no half-read layout remains, and an owned file is closed before the
        // exception goes on to the caller.
        FreeLayout();
        CloseFile();
        throw;
    }
}

void CPkInputFilterDbase34::FinishLayout() {
    m_nCols = m_aFields.GetSize();
    LimitRecordCount();
    // Rewinds the file; FirstRow moves past the header by itself.
    m_pFile->SeekToBegin();
    SetModified(true);
}

bool CPkInputFilterDbase34::FirstRow() {
    if (!m_pFile || !m_pFile->IsOpen() || m_pFile->Seek(m_nHeaderLen, CPkFile::begin) != m_nHeaderLen)
        return false;
    return NextRow();
}

bool CPkInputFilterDbase34::NextRow() {
    // A record length of 0 would read nothing forever.
    if (!m_pRecord || m_nRecordLen < 1 || !m_pFile || !m_pFile->IsOpen())
        return false;
    // Records whose first byte is '*' are skipped without being returned.
    for (;;) {
        if (m_pFile->Read(m_pRecord, m_nRecordLen) != m_nRecordLen) {
            // On a short read the record is blanked, so Value gives empty fields rather than bytes
            // of the previous record.
            memset(m_pRecord, ' ', m_nRecordLen);
            return false;
        }
        if (m_pRecord[0] != kDeleted)
            return true;
    }
}

void CPkInputFilterDbase34::Value(int col, CPkString& value) {
    value.Empty();
    // A negative column counts from the end: -1 is the last column.
    if (col < 0)
        col += m_nCols;
    const DBASEFIELD* field = Field(col);
    if (!field)
        return;
    // Memo fields give the fixed text below instead of record bytes.
    if (field->type == 'M') {
        value = "Memo Feld";
        return;
    }
    // Fields that a damaged header places beyond the record are empty.
    if (!m_pRecord || 1 + field->offset + field->length > m_nRecordLen)
        return;
    // Example: in a 16-byte record, a field at offset 10 with length 5 occupies bytes 11 to 15.
    // Trim removes the padding.
    value = CPkString(m_pRecord + 1 + field->offset, field->length);
    value.Trim();
}

const DBASEFIELD* CPkInputFilterDbase34::Field(int col) const {
    return col >= 0 && col < m_aFields.GetSize() ? m_aFields[col] : nullptr;
}

void CPkInputFilterDbase34::StartDescription(CPkString& line) {
    // Lists the character set, the format, the column count and one line per field, then hands out
    // the first line.
    ClearDescription();
    if (CharSet() == CPkFile::ascii)
        AddDescription("Zeichensatz ascii");
    if (CharSet() == CPkFile::ansi)
        AddDescription("Zeichensatz ansi");
    AddDescription(m_nType == dbase2 ? "Dbase II" : "Dbase III/IV");
    CPkString text;
    text.Format("Spalten: %d", m_nCols);
    AddDescription(text);
    for (int i = 0; i < m_aFields.GetSize(); ++i) {
        const DBASEFIELD* field = m_aFields[i];
        // These descriptions carry the a-umlaut of "Länge" as the DOS byte 0x84.
        text.Format("Spalte %d, Name %s, Typ %c, L\x84nge %d", i + 1, field->name, field->type,
                    field->length);
        AddDescription(text);
    }
    NextDescription(line);
}

void CPkInputFilterDbase34::ReadDbase2Header() {
    unsigned char header[8];
    if (m_pFile->Read(header, sizeof header, true) != sizeof header)
        CPkException::Throw(16);
    if (header[0] != 0x02)
        CPkException::Throw(17);
    // A dBase II header keeps a 16-bit record count at byte 1 and the record length at byte 6; its
    // header length is fixed.
    m_nRecords = Little16(header + 1);
    m_nHeaderLen = kDbase2HeaderLen;
    m_nRecordLen = Little16(header + 6);
    AllocateRecord();
}

void CPkInputFilterDbase2::Init(const CPkString& fileName) {
    // dBase II uses 16-byte descriptors, and a bad descriptor list throws 16.
    InitLayout(fileName, 16, 16);
}

CPkInputFilterDbase2::CPkInputFilterDbase2() {
    m_nType = dbase2;
}
