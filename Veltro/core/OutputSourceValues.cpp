// The values of the result rows: combinations, status texts and the format switches.
// Values are copied into the caller's string, whose buffer is reused from row to row:
// a million rows of 17 values must not cost 17 million allocations.
#include "FilterColumns.h"
#include "LeadingInt.h"
#include "OutputSource.h"

#include <pktools/PkException.h>

void COutputSource::GetValue(long row, int column, CPkString& value) {
    if (column < 0 || column >= GetNumColumns())
        return;
    try {
        if (Reach(row))
            CellValue(m_Columns[column], value);
    } catch (CPkException* e) {
        ReadFailed(row, e);
        value.Empty();
    }
}

void COutputSource::CellValue(int index, CPkString& value) {
    ComposedValue(index, value);
    if (m_bStatusTexts && (index == colVerStat || index == colErgStat))
        value = StatusText(index, value);
    if (m_Switches.m_bNoUmlaute)
        value.NoUmlaute();
    if (m_Switches.m_bUppercase)
        value.MakeUpper();
}

// The partner of a combination is read from the record even when its column is hidden.
void COutputSource::ComposedValue(int index, CPkString& value) {
    int field = PlainField(index);
    if (field >= 0)
        return Take(field, value);
    switch (index) {
    case colStr:
        m_Joined = Field(colStr);
        AppendField(colHausnummer);
        break;
    case colName:
        m_Joined = m_Switches.m_bNameVorname ? Field(colVorname) : Field(colName);
        if (m_Switches.m_bNameVorname)
            AppendField(colName);
        if (m_Switches.m_bNameZusatz)
            AppendField(colNamenszusatz);
        break;
    default: // the partner of a combination: its text went into the combination
        m_Joined.clear();
    }
    value.Reuse(m_Joined.data(), static_cast<int>(m_Joined.size()));
}

// The field whose text is the column's value before the format switches; -1 for a
// combination and its partners.
int COutputSource::PlainField(int index) const {
    switch (index) {
    case colStr:
    case colHausnummer:
        return m_Switches.m_bStrasseHnr ? -1 : index;
    case colName:
        return m_Switches.m_bNameVorname || m_Switches.m_bNameZusatz ? -1 : index;
    case colVorname:
        return m_Switches.m_bNameVorname ? -1 : index;
    case colNamenszusatz:
        return m_Switches.m_bNameZusatz ? -1 : index;
    case colVerStat:
        return m_bNewState ? kVerStatDiffField : colVerStat;
    default:
        return index;
    }
}

// The field whose text is the column's value exactly as read; -1 when the value is made
// from it. Capitals keep the length, so they do not count.
int COutputSource::UnchangedField(int index) const {
    bool statusText = m_bStatusTexts && (index == colVerStat || index == colErgStat);
    return m_Switches.m_bNoUmlaute || statusText ? -1 : PlainField(index);
}

void COutputSource::Take(int field, CPkString& value) {
    std::string_view text = Field(field);
    value.Reuse(text.data(), static_cast<int>(text.size()));
}

// One blank and the field.
void COutputSource::AppendField(int field) {
    m_Joined += ' ';
    m_Joined += Field(field);
}

// An empty status stays empty; an unknown code gives "".
CPkString COutputSource::StatusText(int index, const CPkString& code) const {
    if (code.IsEmpty())
        return code;
    char type = index == colErgStat ? 'E' : (m_bNewState ? 'N' : 'A');
    return m_Texts.Lookup(type, LeadingInt(code));
}

// A field the query does not deliver reads as "". The text stays valid until the next
// field is read.
std::string_view COutputSource::Field(int field) {
    if (m_bFromStream)
        return m_pStream->TextView(m_aStreamIndex[field]);
    int at = m_aFieldIndex[field];
    if (at < 0)
        m_Keyed.clear();
    else
        m_Keyed = m_pNeu->GetField(at).AsText();
    return m_Keyed;
}
