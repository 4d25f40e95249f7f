/*
 * Turns the columns of a CPkOutputFilterDB into a plain list, builds the SQL of the output table
 * from that list, and stores or restores the column description in a configuration section.
 * PkOutputColumns rejects every type but integer and text, so CPkOutputTableSql only meets those
 * two. The class passes each table, column and index name through the quoting callback and context
 * it was given, so the caller decides how names are quoted. Writing and reading the settings use
 * the same keys, so a section written by one is read back column by column by the other.
 */
#include "PkOutputTable.h"

#include "PkDbFilterTexts.h"

#include <pktools/PkException.h>

std::vector<SPkOutputColumn> PkOutputColumns(CPkOutputFilterDB& filter) {
    std::vector<SPkOutputColumn> columns;
    for (int i = 0; i < filter.NumCols(); ++i) {
        SPkOutputColumn column;
        CPkString name;
        filter.GetColumnName(i, name);
        column.name = static_cast<const char*>(name);
        column.type = filter.GetType(i);
        column.length = filter.GetLength(i);
        column.indexed = filter.GetIndexed(i);
        // The type is checked after the column is read. The first column of another type throws,
        // and no list is returned.
        if (column.type != CPkOutputFilterDB::dbInteger && column.type != CPkOutputFilterDB::dbText)
            CPkException::Throw(pk::dbfilters::kUnknownColumnType);
        columns.push_back(column);
    }
    return columns;
}

int PkTextColumnLength(const SPkOutputColumn& column) {
    // Zero or less means no declared length. For example, length 40 gives varchar(40) and length 0
    // gives varchar(255).
    return column.length > 0 ? column.length : 255;
}

std::string PkOutputIndexName(const std::string& table, int n) {
    // The index is numbered from 1 by column position: column 0 of table T gives T1, and column 1
    // gives T2.
    return table + std::to_string(n + 1);
}

CPkOutputTableSql::CPkOutputTableSql(std::string table, std::vector<SPkOutputColumn> columns, QuoteFn quote,
                                     void* context)
    : m_Table(std::move(table)), m_Columns(std::move(columns)), m_Quote(quote), m_pContext(context) {}

std::string CPkOutputTableSql::Drop() const {
    return "drop table " + Q(m_Table);
}

std::string CPkOutputTableSql::Create() const {
    std::string sql = "create table " + Q(m_Table) + " (";
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        const SPkOutputColumn& column = m_Columns[i];
        if (i > 0)
            sql += ", ";
        sql += Q(column.name);
        // Every non-integer column becomes varchar. This holds because PkOutputColumns lets only
        // integer and text columns through.
        if (column.type == CPkOutputFilterDB::dbInteger)
            sql += " integer";
        else
            sql += " varchar(" + std::to_string(PkTextColumnLength(column)) + ")";
    }
    return sql + ")";
}

std::vector<std::string> CPkOutputTableSql::Indexes() const {
    std::vector<std::string> statements;
    // n is the column position, so index names can skip numbers when some columns are not indexed.
    for (size_t n = 0; n < m_Columns.size(); ++n)
        if (m_Columns[n].indexed)
            statements.push_back("create index " + Q(PkOutputIndexName(m_Table, static_cast<int>(n))) +
                                 " on " + Q(m_Table) + "(" + Q(m_Columns[n].name) + ")");
    return statements;
}

std::string CPkOutputTableSql::Insert() const {
    std::string names;
    std::string markers;
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        // Names and markers grow in the same loop, so three columns give three names and "?, ?, ?"
        // in the same order.
        names += (i > 0 ? ", " : "") + Q(m_Columns[i].name);
        markers += i > 0 ? ", ?" : "?";
    }
    return "insert into " + Q(m_Table) + " (" + names + ") values (" + markers + ")";
}

namespace {

CPkString Key(int i, const char* what) {
    CPkString key;
    key.Format("column%d_%s", i, what);
    return key;
}

int ReadInt(CPkConfigFile& cfg, const CPkString& section, const char* key, int fallback) {
    int value = fallback;
    // The fallback is the value's starting value, so it is returned when GetValue leaves the value
    // untouched.
    cfg.GetValue(section, key, value);
    return value;
}

} // namespace

void PkWriteOutputTableConfig(CPkOutputFilterDB& filter, CPkConfigFile& cfg, const CPkString& section) {
    cfg.SetValue(section, "table", filter.GetTableName());
    cfg.SetValue(section, "columns", filter.NumCols());
    for (int i = 0; i < filter.NumCols(); ++i) {
        CPkString name;
        filter.GetColumnName(i, name);
        cfg.SetValue(section, Key(i, "name"), name);
        cfg.SetValue(section, Key(i, "type"), static_cast<int>(filter.GetType(i)));
        cfg.SetValue(section, Key(i, "len"), filter.GetLength(i));
        cfg.SetValue(section, Key(i, "index"), filter.GetIndexed(i) ? 1 : 0);
    }
}

void PkReadOutputTableConfig(CPkOutputFilterDB& filter, CPkConfigFile& cfg, const CPkString& section) {
    CPkString table;
    cfg.GetValue(section, "table", table);
    filter.SetTableName(table);
    int columns = ReadInt(cfg, section, "columns", 0);
    // A missing or negative count gives zero columns. The loop below is bounded by the filter's
    // own count after this call.
    filter.NumCols(columns > 0 ? columns : 0);
    for (int i = 0; i < filter.NumCols(); ++i) {
        CPkString name;
        cfg.GetValue(section, Key(i, "name"), name);
        filter.ColumnName(i, name);
        // Missing keys give type 0, length 0 and not indexed. The type is not checked here;
        // PkOutputColumns rejects an unknown one later.
        filter.SetType(i, static_cast<CPkOutputFilterDB::dbtype>(ReadInt(cfg, section, Key(i, "type"), 0)));
        filter.SetLength(i, ReadInt(cfg, section, Key(i, "len"), 0));
        filter.SetIndexed(i, ReadInt(cfg, section, Key(i, "index"), 0) != 0);
    }
}
