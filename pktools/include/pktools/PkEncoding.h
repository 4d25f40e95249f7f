#pragma once
// The boundary between the program's code page 1252 text and the UTF-8 of the
// operating system, the command line, Qt and SQLite.
#include <string>

// Every 1252 byte has a UTF-8 form (the five unassigned bytes map to U+0081 etc.).
std::string Cp1252ToUtf8(const std::string& text);
// Returns false (and a best-effort text with '?') when a character has no 1252 byte.
bool Utf8ToCp1252(const std::string& utf8, std::string& text);
std::string Utf8ToCp1252(const std::string& utf8);
