#pragma once
// Runs a system tool (gzip, base64, ...) for tests that check our files against it.
#include <cstdio>
#include <string>

// What the shell command printed on standard output; "" when it could not be started.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, pipe)) > 0;)
        out.append(block, n);
    pclose(pipe);
    return out;
}
