#pragma once
// Texts crossing the ODBC boundary go through the wide (UTF-16) calls, so that every
// driver sees the same characters whatever its own narrow encoding is.
#include <sql.h>
#include <sqlext.h>

#include <string>

using PkWideText = std::basic_string<SQLWCHAR>;

// Code page 1252 in, UTF-16 out.
PkWideText PkOdbcWide(const std::string& text1252);
// UTF-16 in, code page 1252 out (characters without a 1252 byte become '?').
std::string PkOdbcNarrow(const SQLWCHAR* text, size_t length);
