#pragma once
// What the two table writers share: the column list of a CPkOutputFilterDB, the
// statements that make its table and the settings it keeps in a configuration section.
#include <pktools/PkConfigFile.h>
#include <pktools/PkOutputFilterDB.h>

#include <string>
#include <vector>

struct SPkOutputColumn {
    std::string name; // code page 1252
    CPkOutputFilterDB::dbtype type = CPkOutputFilterDB::dbNone;
    int length = 0;
    bool indexed = false;
};

// The filter's columns; throws CPkException* "Unbekannter Spaltentyp!" for a column
// whose type is neither integer nor text.
std::vector<SPkOutputColumn> PkOutputColumns(CPkOutputFilterDB& filter);
// The declared length of a text column: one that declares none gets 255 characters.
int PkTextColumnLength(const SPkOutputColumn& column);
// The name of the index on column n (from 0): the table name followed by n + 1.
std::string PkOutputIndexName(const std::string& table, int n);

// The statements of an output table; every name is passed through quote.
class CPkOutputTableSql {
public:
    using QuoteFn = std::string (*)(void* context, const std::string& name);
    CPkOutputTableSql(std::string table, std::vector<SPkOutputColumn> columns, QuoteFn quote, void* context);

    std::string Drop() const;
    std::string Create() const;
    // One "create index" per indexed column, in column order.
    std::vector<std::string> Indexes() const;
    // "insert into" the table with one parameter marker per column.
    std::string Insert() const;

private:
    std::string Q(const std::string& name) const { return m_Quote(m_pContext, name); }

    std::string m_Table;
    std::vector<SPkOutputColumn> m_Columns;
    QuoteFn m_Quote;
    void* m_pContext;
};

// The keys "table", "columns" and "column<n>_name/_type/_len/_index".
void PkWriteOutputTableConfig(CPkOutputFilterDB& filter, CPkConfigFile& cfg, const CPkString& section);
void PkReadOutputTableConfig(CPkOutputFilterDB& filter, CPkConfigFile& cfg, const CPkString& section);
