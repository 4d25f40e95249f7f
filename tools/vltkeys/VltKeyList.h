#pragma once
// The keys vltkeys puts into a key file.
#include <string>
#include <vector>

struct CVltKey {
    long nNumber = 0;
    std::string key; // 32 hex digits
    char cStatus = 'F';
};

// Reads a key list: one key a line, "KEY", "NUMBER;KEY" or "NUMBER;KEY;STATUS"; empty
// lines and lines beginning with "#" are skipped. Keys without a number are numbered on
// from the last number. False with a German message naming the line.
bool ReadKeyList(const std::string& path, std::vector<CVltKey>& keys, std::string& error);
// Appends n fresh random keys with the status, numbered on from first or from the last
// number. False when the random generator fails.
bool AddRandomKeys(long n, char status, long first, std::vector<CVltKey>& keys, std::string& error);
// False with a message when a key number occurs twice (a packed file names its key by
// number, so the number must say which key it is).
bool CheckKeyNumbers(const std::vector<CVltKey>& keys, std::string& error);
// The plain key file: four header lines, then "number;key;status" a line.
std::string PlainKeyFileText(const std::vector<CVltKey>& keys, const std::string& comment);
