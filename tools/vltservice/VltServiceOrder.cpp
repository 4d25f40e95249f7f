/*
 * Turns a plain order file into a plain result file and reads the order twice. ReadOrderHeader
 * collects the project and login from the lines before "Daten". WriteResultFile then reopens the
 * order, skips the same header, writes a new header from those values, turns each delimited record
 * into a result record with ResultRecord and RecordLine, and ends with an EOF trailer.
 * ReadOrderHeader has to run first, and order.nRecords has to be 0 on entry, because the trailer
 * check compares the count read against it.
 */
#include "VltServiceOrder.h"
#include "DelimitedRecord.h"
#include "VltServiceVerdict.h"
#include <cstdlib>
#include <fstream>

namespace {

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// The value after a "Key: " prefix, or false when the line has another key.
bool HeaderValue(const std::string& line, const std::string& key, std::string& value) {
    if (line.compare(0, key.size(), key) != 0)
        return false;
    size_t start = line.find_first_not_of(' ', key.size());
    value = start == std::string::npos ? "" : line.substr(start);
    return true;
}

// Positions the stream after the "Daten" line.
bool SkipHeader(std::istream& in, CVltServiceOrder* order) {
    std::string line;
    while (std::getline(in, line)) {
        line = StripLineEnd(line);
        if (line.compare(0, 5, "Daten") == 0)
            return true;
        if (order && !HeaderValue(line, "ZRProject:", order->project))
            HeaderValue(line, "ZRUSERID:", order->login);
    }
    return false;
}

// Writes six CRLF lines, which is where the + 7 in the trailer's second number comes from: these
// six lines plus the trailer line.
std::string ResultHeader(const CVltServiceOrder& order, const std::string& orderId) {
    return "ZRProject:" + order.project + "\r\nQuorlVeltro Ergebnis\r\n1.00\r\nAUFTRAGID:" + orderId +
           "\r\nZRUSERID: " + order.login + "\r\nDaten\r\n";
}

// "EOF:<records>,<lines>:EOF": the record count must match what was read.
bool CheckTrailer(const std::string& first, long records, std::string& error) {
    // The + 4 skips "EOF:", and strtol stops at the comma. "EOF:3,10:EOF" names 3 records. The
    // second number is not checked.
    long named = std::strtol(first.c_str() + 4, nullptr, 10);
    if (named == records)
        return true;
    error = "Die Auftragsdatei ist beschädigt: die EOF-Zeile nennt " + std::to_string(named) +
            " Sätze, gelesen wurden " + std::to_string(records) + ".";
    return false;
}

// The trailer is recognised by its first field before the field count is checked, so it does not
// need the full record length. Each record's number is read from field 0 with strtol, which gives
// 0 for a field that is not numeric. Reaching the end of the stream without a trailer is an error.
bool CopyRecords(std::istream& in, std::ostream& out, CVltServiceOrder& order, std::string& error) {
    std::vector<std::string> fields;
    while (ReadRecord(in, fields)) {
        if (fields[0].compare(0, 4, "EOF:") == 0)
            return CheckTrailer(fields[0], order.nRecords, error);
        if (fields.size() != nOrderFields) {
            error = "Satz " + std::to_string(order.nRecords + 1) + " der Auftragsdatei hat " +
                    std::to_string(fields.size()) + " statt 15 Felder.";
            return false;
        }
        out << RecordLine(ResultRecord(std::strtol(fields[0].c_str(), nullptr, 10), fields));
        ++order.nRecords;
    }
    error = "Die Auftragsdatei ist unvollständig: die EOF-Zeile fehlt.";
    return false;
}

} // namespace

// Checks in order: the file opens, the "Daten" line exists, and a project was named. A missing
// login is allowed.
bool ReadOrderHeader(const std::string& orderPath, CVltServiceOrder& order, std::string& error) {
    std::ifstream in(orderPath, std::ios::binary);
    if (!in)
        error = "Die Auftragsdatei '" + orderPath + "' kann nicht geöffnet werden.";
    else if (!SkipHeader(in, &order))
        error = "Die Datei '" + orderPath + "' ist keine Auftragsdatei (die Zeile Daten fehlt).";
    else if (order.project.empty())
        error = "Die Auftragsdatei '" + orderPath + "' nennt kein Projekt (ZRProject:).";
    return error.empty();
}

bool WriteResultFile(const std::string& orderPath, const std::string& resultPath, const std::string& orderId,
                     CVltServiceOrder& order, std::string& error) {
    std::ifstream in(orderPath, std::ios::binary);
    std::ofstream out(resultPath, std::ios::binary | std::ios::trunc);
    // The result file is opened, and so truncated, before the order header is checked. Any of
    // these failures gives the same message.
    if (!in || !out || !SkipHeader(in, nullptr)) {
        error = "Die Ergebnisdatei '" + resultPath + "' kann nicht geschrieben werden.";
        return false;
    }
    out << ResultHeader(order, orderId);
    if (!CopyRecords(in, out, order, error))
        return false;
    // With 3 records this writes "EOF:3,10:EOF".
    out << "EOF:" << order.nRecords << "," << order.nRecords + 7 << ":EOF\r\n";
    out.close();
    // Closing flushes the buffered output, so a write error that only shows at that point is still
    // reported.
    if (!out)
        error = "Die Ergebnisdatei '" + resultPath + "' kann nicht geschrieben werden.";
    return error.empty();
}
