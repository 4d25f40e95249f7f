// The fixed-width readers with a layout taken from the first input bytes: record length,
// column widths (possibly beyond the record), header and, for the reader of lines, the
// widths cut from lines of any length.
#include <pktools/pktools.h>

#include "FuzzReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    int columns = data[2] % 9;
    if (size < static_cast<size_t>(4 + columns))
        return 0;
    std::string path = fuzz::WriteInput(data + 4 + columns, size - 4 - columns);

    CPkInputFilterTextFix fix;
    fix.RecordLen((data[0] | (data[1] << 8)) % 700);
    fix.NumCols(columns);
    for (int i = 0; i < columns; ++i)
        fix.ColLen(i, static_cast<int8_t>(data[4 + i]));
    fix.SetFirstRowHasNames(data[3] & 1);
    fuzz::Drive(fix, path);
    fix.Skip(data[3] >> 1);
    fix.recalcNumRecords();
    fuzz::Drive(fix, "");

    CPkInputFilterTextVF lines;
    lines.NumCols(columns);
    for (int i = 0; i < columns; ++i)
        lines.ColLen(i, static_cast<int8_t>(data[4 + i]));
    lines.SetFirstRowHasNames(data[3] & 2);
    fuzz::Drive(lines, path);
    return 0;
}
