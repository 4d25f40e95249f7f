#pragma once
// The five formats of the output file, in the order of the format list (the index is
// what the project file stores as "OutputStructure"/"FileFormat"), and their writers.
#include <pktools/PkOutputFilter.h>

enum EOutputFormat {
    outputDbase2 = 0,
    outputDbase3 = 1,
    outputTextFix = 2,
    outputTextVar = 3,
    outputDatabase = 4,
    kOutputFormatCount = 5
};

// The entry of the format list ("dBase II (*.dbf)" ...); "" outside 0 .. 4.
const char* OutputFormatName(int format);
// A new writer for the format (the delimited one with ";", '"' and '\\'); null outside
// 0 .. 4. The caller frees it with Delete().
CPkOutputFilter* CreateOutputFilter(int format);
// The format a file name suggests by its extension (".dbf" dBase III, ".dat" fixed width,
// ".mdb" database table); delimited text for any other name.
int OutputFormatForPath(const char* path);
