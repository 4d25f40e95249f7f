/*
 * Writes the plain order file in three parts: fixed header lines, one delimited row per record and
 * a trailer with the counts. Begin opens the tee file, writes the header through WriteLine and
 * then hands the file to the delimited-text filter. WriteRecord fills one filter row per record.
 * Finish takes the file back from the filter and writes the trailer. The record and line counts
 * are shared by these steps and reset by Begin.
 */
#include "OrderFileWriter.h"

#include <vector>

namespace {

// The header lines, each a fixed prefix and one value.
std::vector<CPkString> HeaderLines(const COrderHeader& h) {
    // Each of these 20 lines counts once toward m_nLines through WriteLine. The project line joins
    // id and name with '%', so id 4711 and name Test give "ZRProject: 4711%Test".
    const CCustomerDetails& c = h.m_Customer;
    return {CPkString("QuorlVeltro"),
            CPkString("1.00"),
            CPkString("Name: ") + c.m_Name,
            CPkString("Vorname: ") + c.m_Vorname,
            CPkString("Titel: ") + c.m_Titel,
            CPkString("Firma: ") + c.m_Firma,
            CPkString("PLZ: ") + c.m_Plz,
            CPkString("Ort: ") + c.m_Ort,
            CPkString("Strasse: ") + c.m_Strasse,
            CPkString("Hausnummer: ") + c.m_Hausnummer,
            CPkString("Postfach: ") + c.m_Postfach,
            CPkString("Telefon: ") + c.m_Telefon,
            CPkString("Fax: ") + c.m_Telefax,
            CPkString("e-Mail: ") + c.m_Email,
            CPkString("ZRUSERID: ") + c.m_Username,
            CPkString("ZRVER: ") + h.m_ShortVersion,
            CPkString("ZRProject: ") + h.m_ProjectId + "%" + h.m_ProjectName,
            CPkString("Einlieferart: 1"),
            CPkString("Auslieferart: 1"),
            CPkString("Daten")};
}

} // namespace

// Fields are separated by ';', quoted with '"' and escaped with '\\'. The column count is set once
// to kFields, so every row holds 15 values.
COrderFileWriter::COrderFileWriter() : m_Filter(';', '"', '\\') {
    m_Filter.NumCols(kFields);
}

// The filter releases the file first, the sink is cleared, and then Discard drops the unfinished
// temporary file. After a successful Finish the sink is already null.
COrderFileWriter::~COrderFileWriter() {
    m_Filter.ReleaseFile();
    m_File.SetSink(nullptr);
    m_File.Discard();
}

bool COrderFileWriter::Begin(const char* path, const COrderHeader& header, COrderBytesSink* sink) {
    // Resetting the counts lets a writer be begun again from zero.
    m_nRecords = m_nLines = 0;
    // The sink is cleared before Open and attached only after the open succeeds, so a failed open
    // returns false with no sink attached.
    m_File.SetSink(nullptr);
    if (!m_File.Open(path, CPkFile::write | CPkFile::create | CPkFile::text | CPkFile::ansi))
        return false;
    m_File.SetSink(sink);
    for (const CPkString& line : HeaderLines(header))
        if (!WriteLine(line))
            return false;
    // Record rows go through the filter into the same tee file, so they reach the sink as well.
    m_Filter.UseFile(&m_File, false);
    return true;
}

bool COrderFileWriter::WriteRecord(const CPkString* fields) {
    // A failed WriteRow leaves both counts unchanged.
    m_Filter.InitRow();
    for (int i = 0; i < kFields; ++i)
        m_Filter.Value(i, fields[i]);
    if (!m_Filter.WriteRow())
        return false;
    ++m_nRecords;
    ++m_nLines;
    return true;
}

// For example, 100 records after the 20 header lines make Finish count 121 lines, giving
// "EOF:100,121:EOF".
CPkString COrderFileWriter::Trailer(long records, long lines) {
    CPkString trailer;
    trailer.Format("EOF:%ld,%ld:EOF", records, lines);
    return trailer;
}

// The trailer ends in a carriage return of its own before the line end, as the
// service's reader of order files expects.
bool COrderFileWriter::Finish() {
    m_Filter.ReleaseFile();
    // The trailer counts itself, so the line count is raised before its text is formed.
    ++m_nLines;
    CPkString trailer = Trailer(m_nRecords, m_nLines) + "\r\n";
    // When the write falls short, && skips Commit and the old file stays. The sink is detached on
    // both paths.
    bool written =
        m_File.Write(static_cast<const char*>(trailer), trailer.GetLength()) == trailer.GetLength();
    m_File.SetSink(nullptr);
    return written && m_File.Commit();
}

bool COrderFileWriter::WriteLine(const CPkString& line) {
    // The file is open in text mode, so this line feed becomes carriage return and line feed on
    // the disk. The trailer's own "\r" therefore ends up before that pair.
    CPkString text = line + "\n";
    ++m_nLines;
    return m_File.Write(static_cast<const char*>(text), text.GetLength()) == text.GetLength();
}
