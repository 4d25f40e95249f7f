#pragma once
// Turns a plain order file into a plain result file, record by record.
#include <string>

struct CVltServiceOrder {
    std::string project; // "ID%Name" of the order's "ZRProject: " line
    std::string login;   // the "ZRUSERID: " line
    long nRecords = 0;
};

// Reads the order's header lines up to "Daten". False with a German message when the
// file cannot be read or has no "Daten" or "ZRProject:" line.
bool ReadOrderHeader(const std::string& orderPath, CVltServiceOrder& order, std::string& error);
// Writes the result file for the order: the header ("ZRProject:", "AUFTRAGID:"), "Daten",
// one 17-field record per order record, the "EOF:" trailer. False with a German message
// when the order's records or trailer are damaged or the file cannot be written.
bool WriteResultFile(const std::string& orderPath, const std::string& resultPath, const std::string& orderId,
                     CVltServiceOrder& order, std::string& error);
