/*
 * Ties each format index to its format-list entry and to a newly allocated writer, and derives an
 * index from a file name's extension. The name table and the switch both follow the EOutputFormat
 * order. An index outside 0 .. 4 gives "" or null.
 */
#include "OutputFormats.h"

#include <pkmfcext/PkDaoOutputFilter.h>
#include <pktools/PkOutputFilterDbase.h>
#include <pktools/PkOutputFilterText.h>

namespace {

const char* const kFormatNames[kOutputFormatCount] = {"dBase II (*.dbf)", "dBase III/IV (*.dbf)",
                                                      "Text fix (*.dat)", "Text variabel (*.csv; *.txt)",
                                                      "Access Datenbank (*.mdb)"};

} // namespace

const char* OutputFormatName(int format) {
    return format >= 0 && format < kOutputFormatCount ? kFormatNames[format] : "";
}

CPkOutputFilter* CreateOutputFilter(int format) {
    switch (format) {
    case outputDbase2:
        return new CPkOutputFilterDbase2;
    case outputDbase3:
        return new CPkOutputFilterDbase3;
    case outputTextFix:
        return new CPkOutputFilterTextFix;
    case outputTextVar:
        return new CPkOutputFilterTextVar(';', '"', '\\');
    case outputDatabase:
        return new CPkOutputFilterDao;
    default:
        return nullptr;
    }
}

int OutputFormatForPath(const char* path) {
    CPkString name = CPkString(path).GetFileName();
    // Only the file name is searched, so a dot in a directory does not count: "C:\out.d\result"
    // has no extension and gives delimited text. ".DBF" always means dBase III, never dBase II.
    int dot = name.FindReverse('.');
    CPkString extension = dot >= 0 ? name.Mid(dot) : CPkString();
    if (extension.CompareNoCase(".dbf") == 0)
        return outputDbase3;
    if (extension.CompareNoCase(".dat") == 0)
        return outputTextFix;
    if (extension.CompareNoCase(".mdb") == 0)
        return outputDatabase;
    return outputTextVar;
}
