// The longest value of every column, which the fixed-width formats need before the first
// row: the engine measures values that are fields' texts as they stand; formatted values
// are measured in one pass in whatever order the engine reads the rows fastest.
#include "OutputSource.h"

#include <pktools/PkException.h>

#include <algorithm>

std::vector<int> COutputSource::LongestValues() {
    std::vector<int> longest(static_cast<size_t>(GetNumColumns()), 1);
    try {
        if (m_bOpen && !MeasureFields(longest))
            MeasureCells(longest);
    } catch (CPkException* e) {
        ReadFailed(0, e);
    }
    m_pStream->Close();
    m_bFromStream = false;
    m_nCurrentRow = -1;
    return longest;
}

// The engine counts characters, and every character is one byte in code page 1252 (one
// it lacks is read as "?"). False, measuring nothing, when a value is formatted.
bool COutputSource::MeasureFields(std::vector<int>& longest) {
    CPkString sql("SELECT 0");
    for (int index : m_Columns) {
        int field = UnchangedField(index);
        if (field < 0)
            return false;
        // A field the statement does not deliver reads as "".
        sql += m_aStreamIndex[field] < 0 ? CPkString(", 0")
                                         : CPkString(", max(length([") + FieldName(field) + "]))";
    }
    CPkDbForwardRecordset lengths;
    lengths.Open(m_Db, CPkDbQueryDef("", sql + " FROM (" + m_SelectedSql + ")"));
    if (!lengths.MoveNext())
        return true;
    for (size_t c = 0; c < longest.size(); ++c)
        longest[c] = std::max(longest[c], static_cast<int>(lengths.Long(static_cast<int>(c) + 1)));
    lengths.Close();
    return true;
}

// One string per column keeps its buffer from row to row.
void COutputSource::MeasureCells(std::vector<int>& longest) {
    std::vector<CPkString> values(longest.size());
    OpenPass(m_SelectedSql);
    while (m_pStream->MoveNext()) {
        m_bFromStream = true;
        for (size_t c = 0; c < longest.size(); ++c)
            longest[c] = std::max(longest[c], CellLength(m_Columns[c], values[c]));
    }
}

// A value that is a field's text as it stands is not copied to be measured.
int COutputSource::CellLength(int index, CPkString& scratch) {
    int field = UnchangedField(index);
    if (field >= 0)
        return static_cast<int>(Field(field).size());
    CellValue(index, scratch);
    return scratch.GetLength();
}
