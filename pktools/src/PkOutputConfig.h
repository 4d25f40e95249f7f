#pragma once
// Reading and writing the output filters' settings as decimal numbers in a section.
#include <pktools/PkConfigFile.h>
#include <pktools/PkString.h>

namespace pk::detail {

// Leaves value unchanged and returns false when the key is missing or not a number.
bool ReadConfigInt(CPkConfigFile& config, const CPkString& section, const char* key, int& value);
void WriteConfigInt(CPkConfigFile& config, const CPkString& section, const char* key, int value);
// The key of a per-column setting: "column<i>_<what>".
CPkString ColumnKey(int i, const char* what);

} // namespace pk::detail
