/*
 * Guesses where fields begin in fixed-width records by surveying every byte position over a
 * sample. SurveyColumns gives each column a kind from the bytes seen in it and a blank count
 * scaled to tenths per record. FieldStarts compares each column with the one before it.
 * FindFieldBoundaries turns the resulting starts into offset and length pairs and drops a trailing
 * field that is only the line end.
 */
#include "PkFieldBoundaries.h"

#include <algorithm>

namespace pk::detail {
namespace {

const int kMostRecords = 500;

enum class ColumnClass { blank, sign, numeric, alphanumeric, binary };

struct CColumn {
    ColumnClass kind = ColumnClass::blank;
    int blanks = 0;
    int blankTenths = 0; // blanks per record, in tenths
};

bool IsSign(unsigned char c) {
    return c == '+' || c == '-' || c == '.' || c == ',';
}

// Blanks are only counted. A sign keeps a blank or sign column as sign, a byte from 0x01 to 0x1E
// makes the column binary, and a digit makes it numeric unless it is already alphanumeric or
// binary. Every other non-digit, including a sign in a numeric column, makes it alphanumeric.
// Example: '-', '1', 'x' down one column give sign, then numeric, then alphanumeric.
void Classify(CColumn& column, unsigned char c) {
    if (c == ' ')
        ++column.blanks;
    else if (IsSign(c) && (column.kind == ColumnClass::blank || column.kind == ColumnClass::sign))
        column.kind = ColumnClass::sign;
    else if (c >= 0x01 && c <= 0x1E)
        column.kind = ColumnClass::binary;
    else if (c >= '0' && c <= '9' && column.kind != ColumnClass::alphanumeric &&
             column.kind != ColumnClass::binary)
        column.kind = ColumnClass::numeric;
    else if (c < '0' || c > '9')
        column.kind = ColumnClass::alphanumeric;
}

// The columns of the records, and the line-end bytes of the last one.
std::vector<CColumn> SurveyColumns(const std::string& head, int recordLength, int records,
                                   int& lineEndBytes) {
    std::vector<CColumn> columns(static_cast<size_t>(recordLength));
    for (int r = 0; r < records; ++r) {
        const char* record = head.data() + size_t(r) * size_t(recordLength);
        // Reset for each record, so after the loop it holds the line-end count of the last record
        // only.
        lineEndBytes = 0;
        for (int c = 0; c < recordLength; ++c) {
            unsigned char byte = static_cast<unsigned char>(record[c]);
            if (byte == '\r' || byte == '\n')
                ++lineEndBytes;
            else
                Classify(columns[size_t(c)], byte);
        }
    }
    // With several records, blank counts are divided by one less than the record count: 250 blanks
    // over 500 records give 2500 / 499 = 5 tenths. max keeps the divisor at least 1.
    int n = std::max(1, records > 1 ? records - 1 : records);
    for (CColumn& column : columns)
        column.blankTenths = column.blanks * 10 / n;
    return columns;
}

bool StartsAField(const CColumn& previous, const CColumn& column) {
    // A drop of 7 tenths or more starts a field, for example a column blank in every record (10)
    // followed by one at 2. Sign, blank and binary columns never start a field by their kind.
    if (previous.blankTenths - column.blankTenths >= 7)
        return true;
    if (previous.kind == ColumnClass::alphanumeric && column.kind == ColumnClass::numeric)
        return true;
    return previous.kind == ColumnClass::numeric && column.kind == ColumnClass::alphanumeric;
}

// The first field always starts at column 0, so that the fields cover the record.
std::vector<int> FieldStarts(const std::vector<CColumn>& columns) {
    // Column 0 is a start unconditionally and is never compared with a previous column.
    std::vector<int> starts{0};
    CColumn previous;
    previous.blankTenths = 10;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0 && StartsAField(previous, columns[c]))
            starts.push_back(static_cast<int>(c));
        previous = columns[c];
    }
    return starts;
}

} // namespace

bool FindFieldBoundaries(const std::string& head, int recordLength,
                         std::vector<PKFILELAYOUT::FIELD>& fields) {
    fields.clear();
    if (recordLength <= 0)
        return false;
    // Only complete records count; a partial record at the end of head is ignored.
    int records = static_cast<int>(std::min<size_t>(kMostRecords, head.size() / size_t(recordLength)));
    if (records == 0)
        return false;
    int lineEndBytes = 0;
    std::vector<int> starts = FieldStarts(SurveyColumns(head, recordLength, records, lineEndBytes));
    // The record length closes the last field, so each length is the gap to the next start. Starts
    // 0, 10 and 25 with length 27 give (0,10), (10,15) and (25,2). The last of these is dropped
    // when the last record held two line-end bytes.
    starts.push_back(recordLength);
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        fields.push_back({starts[i], starts[i + 1] - starts[i]});
    // A last field exactly as long as the line end is the line end.
    if (fields.size() > 1 && fields.back().nLen == lineEndBytes)
        fields.pop_back();
    return true;
}

} // namespace pk::detail
