#pragma once
// Helpers for the reader tests: files with given bytes, all rows of a reader, hooks that
// record what the readers ask.
#include <pktools/pktools.h>

#include <string>
#include <vector>

#include "PkTestTempDir.h"

using Rows = std::vector<std::vector<std::string>>;

// Every row from FirstRow on, with Value of columns 0 .. cols - 1 (NumCols() when cols < 0).
inline Rows ReadRows(CPkInputFilter& reader, int cols = -1, int limit = 1000000) {
    Rows rows;
    int n = cols < 0 ? reader.NumCols() : cols;
    for (bool ok = reader.FirstRow(); ok && static_cast<int>(rows.size()) < limit; ok = reader.NextRow()) {
        std::vector<std::string> row;
        for (int c = 0; c < n; ++c) {
            CPkString value;
            reader.Value(c, value);
            row.emplace_back(static_cast<const char*>(value), value.GetLength());
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::string ValueOf(CPkInputFilter& reader, int col) {
    CPkString value;
    reader.Value(col, value);
    return std::string(static_cast<const char*>(value), value.GetLength());
}

inline std::string ColNameOf(CPkInputFilter& reader, int col) {
    CPkString name;
    reader.ColName(col, name);
    return static_cast<const char*>(name);
}

// Installs hooks for one test and removes every hook again when it ends.
class CHookScope {
public:
    CHookScope() = default;
    ~CHookScope() {
        CPkInterActive::SetQuiet(false);
        CPkInterActive::SetShowWarning(nullptr);
        CPkInterActive::SetYesNoMsg(nullptr);
        CPkInterActive::SetShowStatus(nullptr);
        CPkInterActive::SetRepairRecord(nullptr);
        CPkInterActive::SetCorrectRepair(nullptr);
    }
    CHookScope(const CHookScope&) = delete;
    CHookScope& operator=(const CHookScope&) = delete;
};

// A tool of the shared folder beside the project (beside the main checkout for a work
// tree), or "" without it.
inline std::string SharedTool(const char* name) {
    for (std::string dir : {std::string(VELTRO_SOURCE_DIR) + "/../shared", std::string("/work/shared")}) {
        std::string path = dir + "/tools/" + name;
        if (std::ifstream(path).good())
            return path;
    }
    return std::string();
}
