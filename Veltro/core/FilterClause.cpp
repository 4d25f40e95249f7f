/*
 * Builds the SQL fragments that the result source appends. FilterClause joins the status
 * conditions, an optional LIKE search and the export switch, each as " AND ..." text. SortClause
 * turns a display name into its bracketed field. Both look names up in the filter column table.
 */
#include "FilterClause.h"

#include "FilterColumns.h"
#include "FilterStatusLists.h"

#include <cstddef>

namespace {

// "( [field] = a OR [field] = b )", or the never-true condition for no values.
CPkString StatusCondition(const char* field, const std::vector<int>& values) {
    CPkString condition;
    if (values.empty()) {
        condition.Format(" AND ([%s] = 0 AND [%s] = 1) ", field, field);
        return condition;
    }
    // For the values 1 and 5 on VerStat this gives " AND ( [VerStat] = 1 OR [VerStat] = 5 )".
    condition.Format(" AND ( [%s] = %d", field, values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) {
        CPkString more;
        more.Format(" OR [%s] = %d", field, values[i]);
        condition += more;
    }
    condition += " )";
    return condition;
}

// The plain list is stored by position, so each position becomes its VerStat code before the
// comparison; a position with no text entry falls back, e.g. 3 gives 5.
std::vector<int> PlainStatusValues(const std::vector<int>& positions, const CStatusTexts& texts) {
    std::vector<int> values;
    for (int p : positions)
        values.push_back(PlainStatusCode(texts, p));
    return values;
}

CPkString SearchCondition(const SFilterSearch& search) {
    int column = FindFilterColumn(search.m_Column);
    // An unknown column or an empty pattern adds no search condition at all.
    if (column < 0 || search.m_Pattern.IsEmpty())
        return CPkString();
    CPkString pattern = search.m_Pattern;
    pattern.Replace("'", "''");
    // Joined, not formatted: a pattern may be longer than a format buffer.
    return FilterColumnField(column) + " LIKE '" + pattern + "'";
}

} // namespace

CPkString FilterClause(const CFilterSettings* settings, const CStatusTexts& texts,
                       const SFilterSearch& search) {
    CPkString where;
    if (settings) {
        if (settings->m_bNewState)
            where += StatusCondition("VerStatDiff", settings->m_NStatus);
        else
            where += StatusCondition("VerStat", PlainStatusValues(settings->m_VStatus, texts));
        where += StatusCondition("ErgStat", settings->m_EStatus);
    }
    // Reached only without settings, because each StatusCondition call returns text; the search
    // and export parts are still appended after it.
    if (where.IsEmpty())
        where = " AND ([VerStat] = 0 AND [VerStat] = 1) ";
    CPkString condition = SearchCondition(search);
    if (!condition.IsEmpty())
        where += CPkString(" AND ") + condition;
    if (settings && settings->m_bExport)
        where += " AND [exported] = 0";
    return where;
}

CPkString SortClause(const char* sortColumn) {
    int column = FindFilterColumn(sortColumn);
    if (column < 0)
        return CPkString();
    return CPkString(" ORDER BY ") + FilterColumnField(column);
}
