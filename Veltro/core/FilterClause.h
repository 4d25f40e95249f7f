#pragma once
// The WHERE and ORDER BY parts that the result source appends to its base query, built
// from the filter settings and the result view's search and sort choice.
#include "FilterSettings.h"

#include <pktools/PkString.h>

struct SFilterSearch {
    CPkString m_Column;  // display name; "" for none
    CPkString m_Pattern; // with the database's LIKE wildcards
};

// Starts with " AND " and never is empty: without settings (null), or with an empty
// status selection, it holds a condition that is never true. Status values are written
// as numbers; a single quote in the search pattern is doubled, so the statement stays valid.
CPkString FilterClause(const CFilterSettings* settings, const CStatusTexts& texts,
                       const SFilterSearch& search);
// " ORDER BY [n].[Plz]" and the like; "" without a sort column or for a name that is no
// column's display name.
CPkString SortClause(const char* sortColumn);
