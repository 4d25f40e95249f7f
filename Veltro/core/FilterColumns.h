#pragma once
// The 17 columns of a result row: their names on screen and in output files, and the
// field of the project database that holds each value. Column indices are fixed; the
// project file stores them ("FilterConfig"/"Order").
#include <pktools/PkString.h>

enum EFilterColumn {
    colNr = 0,
    colName = 1,
    colNamenszusatz = 2,
    colVorname = 3,
    colTitel = 4,
    colStr = 5,
    colHausnummer = 6,
    colPlz = 7,
    colOrt = 8,
    colPostfach = 9,
    colPfPlz = 10,
    colPfOrt = 11,
    colUser1 = 12,
    colUser2 = 13,
    colUser3 = 14,
    colVerStat = 15,
    colErgStat = 16,
    kFilterColumnCount = 17
};

struct SFilterColumn {
    const char* m_pDisplay;        // code page 1252
    const char* m_pCompanyDisplay; // null: the same as m_pDisplay
    char m_cAlias;                 // 'n' DatenNeu, 'a' DatenAlt
    const char* m_pField;
    const char* m_pOutput;
    const char* m_pCompanyOutput; // null: the same as m_pOutput
};

// The column of an index; null outside 0 .. 16.
const SFilterColumn* FilterColumn(int index);
// The name on screen, or in output files with output set; the company variants when
// company is set. "" outside 0 .. 16.
const char* FilterColumnName(int index, bool output, bool company);
// The index of a display name (either variant, compared case-sensitively); -1 when no
// column has that name.
int FindFilterColumn(const char* displayName);
// "[n].[Plz]" and the like; "" outside 0 .. 16.
CPkString FilterColumnField(int index);
