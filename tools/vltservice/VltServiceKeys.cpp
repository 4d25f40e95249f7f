/*
 * Reads the service's plain key list into CVltServiceKey rows and finds keys in it: any key by
 * number, for unpacking orders, and a key with status A, for packing results.
 */
#include "VltServiceKeys.h"
#include "VltKeyText.h"
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

// "number;key;status"; false for any other line.
bool ParseKeyRow(const std::string& line, CVltServiceKey& key) {
    // The row must have a second ';' followed by exactly one character, the status. For "7;KEY;A"
    // with a 32-digit KEY, first is 1, second is 34, and the size 36 equals second + 2.
    size_t first = line.find(';');
    size_t second = first == std::string::npos ? first : line.find(';', first + 1);
    if (second == std::string::npos || line.size() != second + 2)
        return false;
    char* end = nullptr;
    key.nNumber = std::strtol(line.c_str(), &end, 10);
    key.key = line.substr(first + 1, second - first - 1);
    key.cStatus = line[second + 1];
    // The number must fill everything before the first ';' and must not be empty, and the key must
    // pass IsKeyText. Header lines fail one of these checks and are skipped.
    return end == line.c_str() + first && first > 0 && IsKeyText(key.key);
}

} // namespace

bool ReadServiceKeys(const std::string& path, std::vector<CVltServiceKey>& keys, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Die Schlüsselliste '" + path + "' kann nicht geöffnet werden.";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Trailing CR and spaces are removed so that CRLF files and padded rows still pass the
        // exact length test in ParseKeyRow.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        CVltServiceKey key;
        if (ParseKeyRow(line, key))
            keys.push_back(key);
    }
    if (keys.empty())
        error = "Die Schlüsselliste '" + path + "' enthält keinen Schlüssel.";
    return !keys.empty();
}

// If a number occurs twice, the first row in file order is returned.
const CVltServiceKey* FindServiceKey(const std::vector<CVltServiceKey>& keys, long number) {
    for (const CVltServiceKey& key : keys)
        if (key.nNumber == number)
            return &key;
    return nullptr;
}

// Number 0 matches every row, so the first row in file order with status A is chosen. A numbered
// key whose status is not A is treated as if it were missing.
const CVltServiceKey* ResultKey(const std::vector<CVltServiceKey>& keys, long number, std::string& error) {
    for (const CVltServiceKey& key : keys)
        if ((number == 0 || key.nNumber == number) && key.cStatus == 'A')
            return &key;
    error = number == 0 ? std::string("Die Schlüsselliste enthält keinen Schlüssel mit Status A.")
                        : "Der Schlüssel " + std::to_string(number) + " fehlt oder hat nicht den Status A.";
    return nullptr;
}
