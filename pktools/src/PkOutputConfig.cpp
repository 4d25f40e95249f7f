/*
 * Reads and writes integer settings in a config section and builds the key names of per-column
 * settings.
 */
#include "PkOutputConfig.h"

#include <charconv>

namespace pk::detail {

bool ReadConfigInt(CPkConfigFile& config, const CPkString& section, const char* key, int& value) {
    CPkString text;
    config.GetValue(section, key, text);
    text.Trim();
    const char* first = text;
    const char* last = first + text.GetLength();
    int parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed);
    // The whole trimmed text must be one decimal int. Empty text, trailing characters such as
    // "12x", or a value out of int range fail and leave value untouched.
    if (text.IsEmpty() || error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

void WriteConfigInt(CPkConfigFile& config, const CPkString& section, const char* key, int value) {
    config.SetValue(section, key, value);
}

CPkString ColumnKey(int i, const char* what) {
    CPkString key;
    // ColumnKey(2, "len") gives "column2_len".
    key.Format("column%d_%s", i, what);
    return key;
}

} // namespace pk::detail
