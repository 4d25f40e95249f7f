/*
 * Builds the key list behind a vltkeys key file: keys come from a text list, from the random
 * generator, or both, and are appended to the same vector. Keys without a number of their own get
 * the next number after the last key, so numbering depends on the order of the calls.
 * CheckKeyNumbers rejects a list with a repeated number, and PlainKeyFileText turns the vector
 * into the unencrypted file text. Errors are returned as false with a German message for the user.
 */
#include "VltKeyList.h"
#include "VltKeyText.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <openssl/rand.h>
#include <set>

namespace {

// One past the last key, but never below first: with keys up to 105 and first 100 the result is
// 106; with no keys it is 100.
long NextNumber(const std::vector<CVltKey>& keys, long first) {
    return keys.empty() ? first : std::max(first, keys.back().nNumber + 1);
}

// Empty fields are kept: "a;;b" gives "a", "" and "b", and a line without ';' gives one field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t semicolon; (semicolon = line.find(';', start)) != std::string::npos; start = semicolon + 1)
        fields.push_back(line.substr(start, semicolon - start));
    fields.push_back(line.substr(start));
    return fields;
}

// One line of the list; false with the reason.
bool ParseKeyLine(const std::string& line, std::vector<CVltKey>& keys, std::string& reason) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() > 3) {
        reason = "mehr als drei Felder";
        return false;
    }
    CVltKey key;
    // A bare key gets the number after the last one read, so a key after "5;…" becomes 6.
    key.nNumber = NextNumber(keys, 1);
    key.key = fields.size() == 1 ? fields[0] : fields[1];
    if (fields.size() >= 2) {
        char* end = nullptr;
        key.nNumber = std::strtol(fields[0].c_str(), &end, 10);
        // The whole field must be a non-negative decimal number: "", "3x" and "-1" are refused.
        if (fields[0].empty() || *end != '\0' || key.nNumber < 0) {
            reason = "ungültige Schlüsselnummer '" + fields[0] + "'";
            return false;
        }
    }
    if (fields.size() == 3)
        key.cStatus = fields[2].size() == 1 ? fields[2][0] : '?';
    if (!IsKeyText(key.key)) {
        reason = "der Schlüssel hat nicht genau 32 Hexadezimalziffern";
        return false;
    }
    if (key.cStatus != 'F' && key.cStatus != 'A' && key.cStatus != 'U') {
        reason = "der Status muss F, A oder U sein";
        return false;
    }
    keys.push_back(key);
    return true;
}

} // namespace

bool ReadKeyList(const std::string& path, std::vector<CVltKey>& keys, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Die Schlüsselliste '" + path + "' kann nicht geöffnet werden.";
        return false;
    }
    std::string line, reason;
    // Line numbers count blank and comment lines too, so the message names the line as it is in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Trailing CR and spaces are removed, so CRLF lists and lines padded with spaces parse the
        // same.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (!ParseKeyLine(line, keys, reason)) {
            error = "Zeile " + std::to_string(number) + " der Schlüsselliste: " + reason + ".";
            return false;
        }
    }
    return true;
}

bool AddRandomKeys(long n, char status, long first, std::vector<CVltKey>& keys, std::string& error) {
    for (long i = 0; i < n; ++i) {
        unsigned char bytes[16];
        // 16 random bytes give a key of 32 hexadecimal digits.
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            error = "Der Zufallsgenerator liefert keine Schlüssel.";
            return false;
        }
        CVltKey key;
        key.nNumber = NextNumber(keys, first);
        key.cStatus = status;
        char hex[3];
        for (unsigned char byte : bytes) {
            // Two uppercase digits per byte; hex holds them plus the terminator.
            std::snprintf(hex, sizeof hex, "%02X", byte);
            key.key += hex;
        }
        keys.push_back(key);
    }
    return true;
}

bool CheckKeyNumbers(const std::vector<CVltKey>& keys, std::string& error) {
    std::set<long> seen;
    for (const CVltKey& key : keys)
        if (!seen.insert(key.nNumber).second) {
            error = "Die Schlüsselnummer " + std::to_string(key.nNumber) + " kommt mehrfach vor.";
            return false;
        }
    return true;
}

std::string PlainKeyFileText(const std::vector<CVltKey>& keys, const std::string& comment) {
    // Title, comment, tool name and a blank line, then one "number;key;status" line per key.
    std::string text = "CryptCompress Keys\n" + comment + "\nErzeugt mit vltkeys\n\n";
    for (const CVltKey& key : keys)
        text += std::to_string(key.nNumber) + ";" + key.key + ";" + key.cStatus + "\n";
    return text;
}
