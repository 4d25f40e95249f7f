/*
 * Reads and writes the ";"-separated record lines of order and result files, one record per call.
 */
#include "DelimitedRecord.h"

namespace {

void EndField(std::vector<std::string>& fields, std::string& field) {
    fields.push_back(field);
    field.clear();
}

// Escapes are written in every value, the encloser only where a value needs it.
std::string FieldText(const std::string& value) {
    // For example a;b is written enclosed in double quotes, while say "hi" is written as say
    // \"hi\" without them.
    bool enclose = value.find_first_of(";\r\n") != std::string::npos;
    std::string text = enclose ? "\"" : "";
    for (char c : value) {
        if (c == '\\' || c == '"')
            text += '\\';
        text += c;
    }
    return enclose ? text + "\"" : text;
}

} // namespace

bool ReadRecord(std::istream& in, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false, any = false;
    // Double quotes are dropped and only switch whether ";" and line feed count as separators; any
    // is set only after a character has been taken without ending the record.
    for (int c; (c = in.get()) != EOF; any = true) {
        // A backslash takes the next character literally, inside or outside quotes; a backslash at
        // the very end of the input is kept as it is.
        if (c == '\\' && in.peek() != EOF)
            field += static_cast<char>(in.get());
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            EndField(fields, field);
        else if (!quoted && c == '\n')
            break;
        else
            field += static_cast<char>(c);
    }
    if (!any)
        return false;
    // Only the field before the line feed loses a trailing CR, which turns CR LF line ends into
    // plain ones.
    if (!field.empty() && field.back() == '\r')
        field.pop_back();
    EndField(fields, field);
    return true;
}

std::string RecordLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        line += FieldText(fields[i]);
    }
    return line + "\r\n";
}
