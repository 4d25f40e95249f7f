/*
 * Writes dBase-style tables. Field descriptors live in m_pFields, and each change of them calls
 * Rebuild, which recomputes the record length, resizes the record buffer and rebuilds the header
 * image m_Header through the subclass's BuildHeader. The header goes to the start of the file
 * before the first record. Each record is a flag byte followed by the fields at fixed widths.
 * ReleaseFile rebuilds the header with the final record count and writes it over the start of the
 * file once per attached file.
 */
#include "PkDbaseFieldRules.h"
#include "PkDbaseNumber.h"
#include "PkOutputConfig.h"

#include <cstring>
#include <ctime>
#include <pktools/PkOutputFilterDbase.h>

using pk::detail::ColumnKey;
using pk::detail::ReadConfigInt;
using pk::detail::WriteConfigInt;

CPkOutputFilterDbase::CPkOutputFilterDbase(int type, int headerSize, int maxFields)
    : CPkOutputFilter(type), m_nHeaderSize(headerSize), m_nMaxFields(maxFields) {
    std::memset(m_Header, 0, sizeof m_Header);
}

CPkOutputFilterDbase::~CPkOutputFilterDbase() {
    delete[] m_pRecord;
    delete m_pFields;
}

CDbaseField* CPkOutputFilterDbase::Field(int i) {
    // Returns null when there are no fields or i is out of range, and every caller then does
    // nothing.
    if (!m_pFields || i < 0 || i >= m_pFields->GetSize())
        return nullptr;
    return &m_pFields->ElementAt(i);
}

void CPkOutputFilterDbase::CheckFieldCount(int n) const {
    pk::detail::CheckDbaseFieldCount(n, m_nMaxFields);
}

void CPkOutputFilterDbase::NumCols(int n) {
    if (n < 0)
        return;
    CheckFieldCount(n);
    CPkOutputFilter::NumCols(n);
    if (!m_pFields)
        m_pFields = new CPkArray<CDbaseField, CDbaseField&>;
    // Existing fields keep their settings, and only added ones start as default fields.
    int old = m_pFields->GetSize();
    m_pFields->SetSize(n);
    for (int i = old; i < n; ++i)
        m_pFields->ElementAt(i) = CDbaseField();
    Rebuild();
}

void CPkOutputFilterDbase::SetArray(CPkArray<CDbaseField, CDbaseField&>* fields) {
    if (!fields)
        return;
    // Every field is checked before the column count changes.
    CheckFieldCount(fields->GetSize());
    for (int i = 0; i < fields->GetSize(); ++i)
        pk::detail::CheckDbaseField(i, fields->ElementAt(i));
    NumCols(fields->GetSize());
    for (int i = 0; i < fields->GetSize(); ++i) {
        CDbaseField field = fields->ElementAt(i);
        // The type is stored in normalised form.
        field.Type(pk::detail::NormalisedDbaseType(field.Type()));
        m_pFields->ElementAt(i) = field;
    }
    Rebuild();
}

void CPkOutputFilterDbase::SetLengthAndType(int i, int len, char type) {
    CDbaseField* field = Field(i);
    if (!field)
        return;
    // The change is made on a copy and checked before it replaces the stored field.
    CDbaseField changed = *field;
    changed.Length(len);
    changed.Type(type);
    pk::detail::CheckDbaseField(i, changed);
    changed.Type(pk::detail::NormalisedDbaseType(type));
    *field = changed;
    Rebuild();
}

void CPkOutputFilterDbase::GetLengthAndType(int i, int& len, char& type) {
    if (CDbaseField* field = Field(i)) {
        len = field->Length();
        type = field->Type();
    }
}

void CPkOutputFilterDbase::GetFieldDesc(int i, CDbaseField& desc) {
    if (CDbaseField* field = Field(i))
        desc = *field;
}

void CPkOutputFilterDbase::ColumnName(int i, const CPkString& name) {
    if (CDbaseField* field = Field(i))
        field->Name(name);
}

void CPkOutputFilterDbase::GetColumnName(int i, CPkString& name) {
    if (CDbaseField* field = Field(i))
        name = field->Name();
}

void CPkOutputFilterDbase::Rebuild() {
    // Starts at 1 for the flag byte, so fields of widths 10 and 5 give a record length of 16.
    int length = 1;
    for (int i = 0; m_pFields && i < m_pFields->GetSize(); ++i)
        length += m_pFields->ElementAt(i).Length();
    m_nRecordLength = length;
    delete[] m_pRecord;
    m_pRecord = new char[m_nRecordLength + 10];
    // Init also resets the byte count and rebuilds the header.
    Init();
}

bool CPkOutputFilterDbase::Init() {
    CPkOutputFilter::Init();
    std::memset(m_Header, 0, sizeof m_Header);
    BuildHeader();
    return true;
}

void CPkOutputFilterDbase::StoreDate(int dayAt, int monthAt, int yearAt) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The date is taken in UTC. tm_mon + 1 gives months 1..12, and the year is stored as tm_year,
    // which counts years since 1900.
    gmtime_r(&now, &utc);
    m_Header[dayAt] = static_cast<unsigned char>(utc.tm_mday);
    m_Header[monthAt] = static_cast<unsigned char>(utc.tm_mon + 1);
    m_Header[yearAt] = static_cast<unsigned char>(utc.tm_year);
}

void CPkOutputFilterDbase::StoreLittleEndian(int at, unsigned long value, int bytes) {
    // Stores the least significant byte first, so 0x1234 in 2 bytes becomes 0x34, 0x12.
    for (int k = 0; k < bytes; ++k)
        m_Header[at + k] = static_cast<unsigned char>(value >> (8 * k));
}

void CPkOutputFilterDbase::StoreDescriptor(int at, const CDbaseField& field, int lengthAt, int decimalsAt) {
    // Names are cut to 10 bytes. The bytes after a shorter name stay zero from the header's
    // memset.
    int nameLength = field.Name().GetLength() < 10 ? field.Name().GetLength() : 10;
    std::memcpy(m_Header + at, static_cast<const char*>(field.Name()), nameLength);
    m_Header[at + 11] = static_cast<unsigned char>(field.Type());
    m_Header[at + lengthAt] = static_cast<unsigned char>(field.Length());
    m_Header[at + decimalsAt] = static_cast<unsigned char>(field.Decimals());
}

void CPkOutputFilterDbase::UseFile(CPkFile* file, bool own) {
    CPkOutputFilter::UseFile(file, own);
    m_nRecordsWritten = 0;
    m_bHeaderWritten = false;
    // Without a file, ReleaseFile has nothing to rewrite.
    m_bReleased = file == nullptr;
    if (!file)
        return;
    FileCharSet(CPkFile::ascii);
    // If no header size is known yet, the header waits for the first WriteRow.
    if (m_nHeaderSize > 0)
        WriteHeader(nullptr);
}

bool CPkOutputFilterDbase::WriteHeader(CPkString*) {
    if (m_bHeaderWritten)
        return true;
    if (!m_pFile || m_nHeaderSize == 0)
        return false;
    // Buffered data is flushed before the jump back to offset 0.
    m_pFile->Flush();
    m_pFile->Seek(0, CPkFile::begin);
    long written = m_pFile->Write(m_Header, m_nHeaderSize, true);
    wroteBytes(written);
    // A partly written header counts as unwritten, so the next WriteRow tries again.
    m_bHeaderWritten = written == m_nHeaderSize;
    return m_bHeaderWritten;
}

void CPkOutputFilterDbase::InitRow() {
    StartRow();
}

// A record that is written before its header would be overwritten by it, so the header
// goes first; a record only partly written counts as not written.
bool CPkOutputFilterDbase::WriteRow(CPkString*) {
    // Writing stops once MaxRecords records have gone to this file.
    if (!m_pRecord || !m_pFile || m_nRecordsWritten >= MaxRecords())
        return false;
    if (!m_bHeaderWritten && !WriteHeader(nullptr))
        return false;
    int length = BuildRecord();
    long written = m_pFile->Write(m_pRecord, length);
    wroteBytes(written);
    if (written != length)
        return false;
    ++m_nRecordsWritten;
    return true;
}

int CPkOutputFilterDbase::BuildRecord() {
    // m_pRecord is allocated only by Rebuild, which NumCols runs after creating m_pFields, so the
    // loop below can use m_pFields.
    char* at = m_pRecord;
    *at++ = ' ';
    for (int i = 0; i < m_pFields->GetSize(); ++i) {
        const CDbaseField& field = m_pFields->ElementAt(i);
        const CPkString& value = RowValue(i);
        int len = field.Length();
        // Type 'N' values are formatted by FormatDbaseNumber using the field's width and decimals.
        // Other types are copied, cut to the width or padded with spaces, so "ab" in a 5-byte
        // field becomes "ab   ".
        if (field.Type() == 'N') {
            CPkString number = value;
            pk::detail::FormatDbaseNumber(at, field.Length(), field.Decimals(), number);
        } else {
            int used = value.GetLength() < len ? value.GetLength() : len;
            std::memcpy(at, static_cast<const char*>(value), used);
            std::memset(at + used, ' ', len - used);
        }
        at += len;
    }
    // Equals m_nRecordLength, which is 1 plus the sum of the field widths.
    return static_cast<int>(at - m_pRecord);
}

void CPkOutputFilterDbase::ReleaseFile() {
    // Rewritten only once per attached file, so a repeated release does not write the header
    // again.
    if (m_pFile && !m_bReleased) {
        m_pFile->Flush();
        // Built afresh, so that names given after the last Init reach the file as well.
        std::memset(m_Header, 0, sizeof m_Header);
        BuildHeader();
        // The record count is added after BuildHeader, because BuildHeader starts from a cleared
        // image.
        StoreRecordCount();
        m_pFile->Seek(0, CPkFile::begin);
        m_pFile->Write(m_Header, m_nHeaderSize, true);
        m_pFile->Flush();
    }
    m_bReleased = true;
    CPkOutputFilter::ReleaseFile();
}

void CPkOutputFilterDbase::WriteConfig(CPkConfigFile& config, const CPkString& section) {
    int count = m_pFields ? m_pFields->GetSize() : 0;
    // The count is written first so ReadConfig knows how many column keys to read.
    WriteConfigInt(config, section, "columns", count);
    for (int i = 0; i < count; ++i) {
        const CDbaseField& field = m_pFields->ElementAt(i);
        config.SetValue(section, ColumnKey(i, "type"), CPkString(field.Type(), 1));
        WriteConfigInt(config, section, ColumnKey(i, "len"), field.Length());
        WriteConfigInt(config, section, ColumnKey(i, "dez"), field.Decimals());
        config.SetValue(section, ColumnKey(i, "name"), field.Name());
    }
}

void CPkOutputFilterDbase::ReadConfig(CPkConfigFile& config, const CPkString& section) {
    int count = 0;
    // A missing count, or one below 1, leaves the current fields as they are.
    if (!ReadConfigInt(config, section, "columns", count) || count < 1)
        return;
    CheckFieldCount(count);
    CPkArray<CDbaseField, CDbaseField&> fields;
    fields.SetSize(count);
    for (int i = 0; i < count; ++i) {
        CDbaseField& field = fields[i];
        CPkString type, name;
        config.GetValue(section, ColumnKey(i, "type"), type);
        // Only the first character of the stored type is used.
        if (!type.IsEmpty())
            field.Type(type[0]);
        int length = 0, decimals = 0;
        // A missing or non-numeric length or decimal count stays 0.
        ReadConfigInt(config, section, ColumnKey(i, "len"), length);
        ReadConfigInt(config, section, ColumnKey(i, "dez"), decimals);
        field.Length(length);
        field.Decimals(decimals);
        config.GetValue(section, ColumnKey(i, "name"), name);
        field.Name(name);
    }
    // SetArray checks and normalises the fields read and replaces the current ones.
    SetArray(&fields);
}
