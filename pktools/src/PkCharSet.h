#pragma once
// Code-page helpers shared by the string, file and encoding code of the tool library.
namespace pk::detail {

// The table that translates bytes from one character set (CPkFile::ansi, ascii, ansimix)
// to another, or null when the pair needs no translation.
const unsigned char* TranslationTable(int from, int to);
// The 1252 byte of a Unicode code point, or -1 when 1252 has none.
int Cp1252FromUnicode(unsigned long cp);
// The code point of a 1252 byte; the five unassigned bytes map to U+0081 and the like.
unsigned long UnicodeFromCp1252(unsigned char byte);

} // namespace pk::detail
