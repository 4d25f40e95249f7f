#pragma once
// Derives the two statements of a keyset from a SELECT (SQLite text):
//   keyset: the SELECT with the row id of every table in its FROM list appended to the
//           column list (so ORDER BY by position or by column alias still works);
//   fetch:  the column list over the same FROM list, for one row given the ids as
//           :pkkey1, :pkkey2, ...
// Membership is fixed by the keyset; the fetch needs no WHERE clause of its own.
#include <string>

struct SPkDbKeysetSql {
    std::string m_Keyset;
    std::string m_Fetch;
    int m_nKeys = 0;
};

// False when the rows of the statement have no ids: no SELECT, DISTINCT, GROUP BY,
// aggregates, compound selects, a subquery or a VALUES list in the FROM list.
bool PkDbMakeKeysetSql(const std::string& select, SPkDbKeysetSql& out);
