#pragma once
// The command line of vltkeys.
#include <string>
#include <vector>

struct CVltKeysOptions {
    enum command { none, help, make, stats };
    command nCommand = none;
    std::string login;   // code page 1252, as the library expects it
    std::string keyFile; // the encrypted key file
    std::string keyList; // make: keys to take over
    std::string service; // make: where the plain key list for the service goes
    std::string comment = "Veltro";
    long nFree = 0;      // make: fresh keys with status "F"
    long nDecrypt = 0;   // "A"
    long nUsed = 0;      // "U"
    long nFirst = 1;     // number of the first fresh key
    bool bForce = false; // make: an existing key file may be replaced
};

// Parses argv (UTF-8). Returns false with a German message in error.
bool ParseVltKeysOptions(const std::vector<std::string>& args, CVltKeysOptions& options, std::string& error);

// The text of --help (UTF-8).
const char* VltKeysUsage();
