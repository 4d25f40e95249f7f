#pragma once
// Reading and writing the record lines of order and result files (one record at a time): ";" separates the
// fields, a value holding ";" or a line break is enclosed in double quotes, and inside
// it a backslash or double quote is preceded by a backslash.
#include <istream>
#include <string>
#include <vector>

// Reads the next record (it may span lines inside quotes) without its line end. False at
// the end of the input with nothing read.
bool ReadRecord(std::istream& in, std::vector<std::string>& fields);
// The record line, ending in CR LF.
std::string RecordLine(const std::vector<std::string>& fields);
