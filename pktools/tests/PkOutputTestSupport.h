#pragma once
// Shared by the writer tests: running a peer reader from the test data and writing rows
// through a filter into a real file.
#include <pktools/pktools.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef PKTOOLS_TEST_DATA
#define PKTOOLS_TEST_DATA "."
#endif

using CRows = std::vector<std::vector<std::string>>;

// The standard output of a Python script of the writer test data, run with the arguments.
// The standard output (and errors) of a command line.
inline std::string RunProgram(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char block[4096];
        for (size_t n; (n = fread(block, 1, sizeof block, pipe)) > 0;)
            out.append(block, n);
        pclose(pipe);
    }
    return out;
}

// The system's interpreter is preferred: version-manager shims take seconds to start.
inline std::string Python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// The output of a Python script of the writer test data, run with the arguments.
inline std::string RunPeerScript(const std::string& script, const std::string& args) {
    return RunProgram(Python() + " '" PKTOOLS_TEST_DATA "/output/" + script + "' " + args);
}

// The shared address generator beside the project (or VELTRO_GENADDR); "" when missing.
inline std::string GenaddrScript() {
    if (const char* given = getenv("VELTRO_GENADDR"))
        return given;
    for (const char* candidate :
         {VELTRO_SOURCE_DIR "/../shared/tools/genaddr.py", "/work/shared/tools/genaddr.py"})
        if (access(candidate, R_OK) == 0)
            return candidate;
    return "";
}

// Opens path for binary writing, hands it to the filter (owned), writes the header and the
// rows and releases the file; false when a step reported failure.
inline bool WriteRowsToFile(CPkOutputFilter& filter, const std::string& path, const CRows& rows) {
    CPkFile* file = new CPkFile(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary);
    if (!file->IsOpen()) {
        delete file;
        return false;
    }
    filter.UseFile(file, true);
    bool ok = filter.Init() && filter.WriteHeader();
    for (const std::vector<std::string>& row : rows) {
        filter.InitRow();
        for (size_t i = 0; i < row.size(); ++i)
            filter.Value(static_cast<int>(i), row[i].c_str());
        ok = filter.WriteRow() && ok;
    }
    filter.ReleaseFile();
    return ok;
}

// The bytes as two hex digits each, for comparing with the peer scripts' output.
inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
