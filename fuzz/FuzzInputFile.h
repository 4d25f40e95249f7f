#pragma once
// The fuzz input as a file: the packing library reads files only. The directory is made
// once per process; the file is rewritten for every input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Returns the directory, or "" when it cannot be made.
inline const std::string& FuzzDirectory() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/fuzz-pkcryvex-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "");
    }();
    return dir;
}

// Writes the input into name inside the directory; false when that fails.
inline bool WriteFuzzInput(const std::string& name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
