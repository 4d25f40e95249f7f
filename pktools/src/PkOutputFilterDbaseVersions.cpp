/*
 * Builds the two header layouts. dBase II uses a fixed 521-byte header, with the record count in 2
 * bytes at offset 1, the date at 3..5, the record length at 6, and descriptors from 8 with the
 * field length at byte 12 and the decimals at byte 15. dBase III sizes its header from the field
 * count as 32 + 32 per field + 1, so 3 fields give 129. It keeps a 4-byte record count at 4, the
 * header size at 8 and the record length at 10.
 */
#include <pktools/PkOutputFilterDbase.h>

namespace {

// dBase II: a fixed header with room for 32 descriptors of 16 bytes from offset 8.
const int kDbase2HeaderSize = 521;
const int kDbase2MaxFields = 32;
const int kDbase2FieldsAt = 8;
const int kDbase2DescriptorSize = 16;

// dBase III: 32 bytes, 32 per descriptor and the terminator; the 5000-byte image holds 155.
const int kDbase3MaxFields = 155;
const int kDbase3FieldsAt = 32;
const int kDbase3DescriptorSize = 32;

const unsigned char kHeaderEnd = 0x0D;

} // namespace

CPkOutputFilterDbase2::CPkOutputFilterDbase2()
    : CPkOutputFilterDbase(CPkFile::dbase2, kDbase2HeaderSize, kDbase2MaxFields) {
    // In this constructor the dBase II BuildHeader runs, so the header is ready before any file is
    // attached.
    Init();
}

void CPkOutputFilterDbase2::BuildHeader() {
    m_Header[0] = 2;
    StoreDate(3, 4, 5);
    StoreLittleEndian(6, static_cast<unsigned long>(m_nRecordLength), 2);
    int at = kDbase2FieldsAt;
    for (int i = 0; m_pFields && i < m_pFields->GetSize(); ++i, at += kDbase2DescriptorSize)
        StoreDescriptor(at, m_pFields->ElementAt(i), 12, 15);
    // With 32 fields the terminator lands at 8 + 32 * 16 = 520, the last byte of the 521-byte
    // header.
    m_Header[at] = kHeaderEnd;
}

void CPkOutputFilterDbase2::StoreRecordCount() {
    StoreLittleEndian(1, static_cast<unsigned long>(m_nRecordsWritten), 2);
}

CPkOutputFilterDbase3::CPkOutputFilterDbase3() : CPkOutputFilterDbase(CPkFile::dbase3, 0, kDbase3MaxFields) {}

void CPkOutputFilterDbase3::BuildHeader() {
    m_Header[0] = 3;
    StoreDate(3, 2, 1);
    int at = kDbase3FieldsAt;
    for (int i = 0; m_pFields && i < m_pFields->GetSize(); ++i, at += kDbase3DescriptorSize)
        StoreDescriptor(at, m_pFields->ElementAt(i), 16, 17);
    m_Header[at] = kHeaderEnd;
    // The header size is known only after the descriptors are placed, which is why this class
    // starts with a header size of 0.
    m_nHeaderSize = at + 1;
    StoreLittleEndian(8, static_cast<unsigned long>(m_nHeaderSize), 2);
    StoreLittleEndian(10, static_cast<unsigned long>(m_nRecordLength), 2);
}

void CPkOutputFilterDbase3::StoreRecordCount() {
    StoreLittleEndian(4, static_cast<unsigned long>(m_nRecordsWritten), 4);
}
