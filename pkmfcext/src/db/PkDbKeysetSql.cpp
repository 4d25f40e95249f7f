/*
 * Builds the keyset and fetch statements. It finds the top-level SELECT, FROM and the end of the
 * FROM list in the token stream and collects one alias per table in that list. The keyset keeps
 * the original text and adds rowid columns after the selected ones. The fetch reuses the selected
 * columns and FROM list with a WHERE clause that matches each rowid to a numbered key.
 */
#include "PkDbKeysetSql.h"

#include "PkDbSqlTokens.h"

#include <vector>

namespace {

using Tokens = std::vector<SPkDbToken>;

// These words are checked at every depth, so a COUNT inside a subquery also rejects the statement.
const char* const kNoIds[] = {"DISTINCT", "GROUP",  "HAVING", "UNION",       "INTERSECT", "EXCEPT",
                              "WINDOW",   "VALUES", "WITH",   "COUNT",       "SUM",       "AVG",
                              "MIN",      "MAX",    "TOTAL",  "GROUP_CONCAT"};
const char* const kFromEnd[] = {"WHERE", "ORDER", "LIMIT"};
const char* const kJoinWords[] = {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL"};

bool IsOneOf(const SPkDbToken& token, const char* const* words, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (PkDbIsKeyword(token, words[k]))
            return true;
    return false;
}

bool IsPunct(const SPkDbToken& token, char c) {
    return token.m_Kind == SPkDbToken::punct && token.m_Text[0] == c;
}

// The statement's parts at the top level (outside parentheses).
struct SParts {
    size_t m_Select = 0, m_From = 0, m_FromEnd = 0, m_End = 0;
};

bool FindParts(const Tokens& tokens, SParts& parts) {
    int depth = 0;
    // The token count stands for "not found" in every part.
    parts.m_Select = parts.m_From = parts.m_FromEnd = parts.m_End = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SPkDbToken& t = tokens[i];
        if (IsOneOf(t, kNoIds, std::size(kNoIds)))
            return false;
        depth += IsPunct(t, '(') ? 1 : IsPunct(t, ')') ? -1 : 0;
        if (depth != 0)
            continue;
        // Only the first top-level occurrence of each part counts, and the first ";" marks the end
        // of the statement.
        if (IsPunct(t, ';') && parts.m_End == tokens.size())
            parts.m_End = i;
        else if (PkDbIsKeyword(t, "SELECT") && parts.m_Select == tokens.size())
            parts.m_Select = i;
        else if (PkDbIsKeyword(t, "FROM") && parts.m_From == tokens.size())
            parts.m_From = i;
        else if (IsOneOf(t, kFromEnd, std::size(kFromEnd)) && parts.m_FromEnd == tokens.size())
            parts.m_FromEnd = i;
    }
    // Without WHERE, ORDER or LIMIT the FROM list runs to the end; a keyword after the ";" cannot
    // stretch it.
    parts.m_FromEnd = std::min(parts.m_FromEnd, parts.m_End);
    // Requires SELECT before FROM and at least the FROM keyword before the list's end.
    return parts.m_Select < parts.m_From && parts.m_From < parts.m_FromEnd;
}

// The alias (or name) of every table of the FROM list; false for a subquery.
bool TableAliases(const Tokens& tokens, size_t from, size_t end, std::vector<std::string>& aliases) {
    // Example: "t1 a JOIN t2 ON a.x = t2.y" gives the aliases a and t2. The name after t1 replaces
    // it, JOIN stores a, and ON skips the condition until the list ends. Token text is used as
    // written, brackets included.
    bool expectTable = true, skipping = false;
    std::string last;
    for (size_t i = from; i < end; ++i) {
        const SPkDbToken& t = tokens[i];
        if (t.m_Kind == SPkDbToken::space)
            continue;
        if (IsPunct(t, ',') || IsOneOf(t, kJoinWords, std::size(kJoinWords))) {
            if (!last.empty())
                aliases.push_back(last);
            last.clear();
            expectTable = true;
            skipping = false;
        } else if (expectTable && IsPunct(t, '(')) {
            // A parenthesis where a table should stand is a subquery, whose rows have no rowid.
            return false;
        } else if (PkDbIsKeyword(t, "ON") || PkDbIsKeyword(t, "USING") || PkDbIsKeyword(t, "INDEXED") ||
                   PkDbIsKeyword(t, "NOT")) {
            // The rest of a join condition or index clause is skipped up to the next comma or join
            // word, so its names are not taken for tables.
            skipping = true;
        } else if (!skipping && !PkDbIsKeyword(t, "AS") && !IsPunct(t, '.') && !PkDbNameOf(t).empty()) {
            last = t.m_Text; // the table, then its alias: the last name wins
            expectTable = false;
        }
    }
    if (!last.empty())
        aliases.push_back(last);
    return !aliases.empty();
}

} // namespace

bool PkDbMakeKeysetSql(const std::string& select, SPkDbKeysetSql& out) {
    Tokens tokens = PkDbTokenize(select);
    SParts parts;
    std::vector<std::string> aliases;
    if (!FindParts(tokens, parts) || !TableAliases(tokens, parts.m_From + 1, parts.m_FromEnd, aliases))
        return false;
    // The selected columns as written, blanks included.
    std::string columns = PkDbJoin(tokens, parts.m_Select + 1, parts.m_From);
    std::string rowIds, where;
    for (size_t k = 0; k < aliases.size(); ++k) {
        // For the aliases a and t2 this gives ", a.rowid, t2.rowid" and " WHERE a.rowid IS :pkkey1
        // AND t2.rowid IS :pkkey2". IS also matches when both sides are NULL, as on the missing
        // side of a LEFT JOIN.
        rowIds += ", " + aliases[k] + ".rowid";
        where += (k == 0 ? " WHERE " : " AND ") + aliases[k] + PkDbNumbered(".rowid IS :pkkey", k + 1);
    }
    out.m_nKeys = static_cast<int>(aliases.size());
    // Everything after the first top-level ";" is dropped from the keyset.
    out.m_Keyset = PkDbJoin(tokens, 0, parts.m_Select + 1) + columns + rowIds + " " +
                   PkDbJoin(tokens, parts.m_From, parts.m_End);
    // The original WHERE, ORDER and LIMIT are left out. Example, apart from blanks: "SELECT a.n
    // FROM t a WHERE a.x > 1" gives the keyset "SELECT a.n, a.rowid FROM t a WHERE a.x > 1" and
    // the fetch "SELECT a.n FROM t a WHERE a.rowid IS :pkkey1".
    out.m_Fetch = "SELECT" + columns + PkDbJoin(tokens, parts.m_From, parts.m_FromEnd) + where;
    return true;
}
