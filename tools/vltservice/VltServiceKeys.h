#pragma once
// The service's copy of a customer's keys: the plain key file that vltkeys writes with
// --service (four header lines, then "number;key;status" a line).
#include <string>
#include <vector>

struct CVltServiceKey {
    long nNumber = 0;
    std::string key; // 32 hex digits
    char cStatus = 'F';
};

// Reads the key rows; lines that are not key rows (the header) are passed over. False with
// a German message when the file cannot be read or holds no key row.
bool ReadServiceKeys(const std::string& path, std::vector<CVltServiceKey>& keys, std::string& error);
// The key with the number, null when there is none.
const CVltServiceKey* FindServiceKey(const std::vector<CVltServiceKey>& keys, long number);
// The key that packs a result: the one numbered (0: the first with status "A"). Null with a
// German message when there is no such key or it is not marked "A".
const CVltServiceKey* ResultKey(const std::vector<CVltServiceKey>& keys, long number, std::string& error);
