#pragma once
// The text layout analysis of an address file: whether it is delimited or fixed-width,
// and its delimiter and encloser or its record length and fields. It reads the file by
// name, on its own, and only its first bytes.
#include <pktools/PkFile.h>

#include <string>
#include <vector>

namespace pk::detail {

struct CTextLayout {
    int nKind = 0; // 2 delimited, 3 fixed without line ends, 4 fixed with line ends
    int nRecLen = 0;
    int nFields = 0;
    char cDelimiter = 0;
    char cEncloser = 0;
    std::vector<PKFILELAYOUT::FIELD> fields; // fixed-width files only
};

// The lines the analysis looks at: at most 100, each of at most 4095 bytes with its line
// feed (a longer line is cut there and ends without one).
std::vector<std::string> SampleLines(const std::string& head);

// Analyses the file of that name (code page 1252). Returns kLayoutFound or a negative
// result of PkDelimiterSearch.h; a file that cannot be read is reported on stderr.
int AnalyseTextLayout(const char* name, CTextLayout& layout);

} // namespace pk::detail
