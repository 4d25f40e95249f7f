/*
 * Prepares an output filter's columns from a source's column names and longest values.
 * SetUpOutputColumns chooses the setup by the filter's concrete type: dBase field definitions,
 * fixed-width lengths, or database text columns with a default table name. Any other filter gets
 * plain names and a header row. OutputColumnsFit reports whether a filter already matches the
 * source's column count and, for a database filter, already has a table name.
 */
#include "OutputColumnSetup.h"

#include <pkmfcext/PkDaoOutputFilter.h>
#include <pktools/PkOutputFilterDbase.h>
#include <pktools/PkOutputFilterText.h>

#include <algorithm>
#include <vector>

namespace {

// dBase and database columns are both capped at this length.
constexpr int kMaxDbaseLength = 255;

CPkString OutputName(COutputFilterSource& source, int column) {
    CPkString name;
    source.GetColumnName(column, name, true);
    return name;
}

void SetUpDbase(CPkOutputFilterDbase& dbase, COutputFilterSource& source) {
    // LongestValues must give one entry per column, since it is indexed up to GetNumColumns - 1.
    std::vector<int> longest = source.LongestValues();
    CPkArray<CDbaseField, CDbaseField&> fields;
    for (int c = 0; c < source.GetNumColumns(); ++c) {
        CDbaseField field;
        field.Name(OutputName(source, c));
        field.Type('C');
        // Every field is character type 'C'. A longest value of 300 gives a field of 255, and one
        // of 12 gives 12.
        field.Length(std::min(longest[c], kMaxDbaseLength));
        fields.Add(field);
    }
    dbase.SetArray(&fields);
}

void SetUpTextFix(CPkOutputFilterTextFix& fix, COutputFilterSource& source) {
    std::vector<int> longest = source.LongestValues();
    NameOutputColumns(fix, source);
    for (int c = 0; c < source.GetNumColumns(); ++c)
        fix.SetLength(c, longest[c]);
    fix.CrLf(true);
}

// The database keeps every text whole whatever length is declared.
void SetUpTable(CPkOutputFilterDB& table, COutputFilterSource& source) {
    NameOutputColumns(table, source);
    for (int c = 0; c < source.GetNumColumns(); ++c) {
        table.SetType(c, CPkOutputFilterDB::dbText);
        table.SetLength(c, kMaxDbaseLength);
    }
    // A table name that is already set is kept; only an empty name becomes kDefaultOutputTable.
    if (table.GetTableName().IsEmpty())
        table.SetTableName(kDefaultOutputTable);
}

} // namespace

bool OutputColumnsFit(CPkOutputFilter& filter, COutputFilterSource& source) {
    if (filter.NumCols() != source.GetNumColumns())
        return false;
    // A filter that is not a database filter fits on the column count alone.
    auto* table = dynamic_cast<CPkOutputFilterDB*>(&filter);
    return !table || !table->GetTableName().IsEmpty();
}

void NameOutputColumns(CPkOutputFilter& filter, COutputFilterSource& source) {
    filter.NumCols(source.GetNumColumns());
    for (int c = 0; c < source.GetNumColumns(); ++c)
        filter.ColumnName(c, OutputName(source, c));
}

void SetUpOutputColumns(CPkOutputFilter& filter, COutputFilterSource& source) {
    // The first matching type wins. A filter of none of the three types only gets names and writes
    // a header row.
    if (auto* dbase = dynamic_cast<CPkOutputFilterDbase*>(&filter)) {
        SetUpDbase(*dbase, source);
    } else if (auto* fix = dynamic_cast<CPkOutputFilterTextFix*>(&filter)) {
        SetUpTextFix(*fix, source);
    } else if (auto* table = dynamic_cast<CPkOutputFilterDB*>(&filter)) {
        SetUpTable(*table, source);
    } else {
        NameOutputColumns(filter, source);
        filter.WriteHeaderFlag(true);
    }
}
