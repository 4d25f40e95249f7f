// The values of the result rows: combinations, status texts and the format switches.
#include "FilterColumns.h"
#include "LeadingInt.h"
#include "OutputSource.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkException.h>

void COutputSource::GetValue(long row, int column, CPkString& value) {
    if (row < 0 || row >= m_nRecords || column < 0 || column >= GetNumColumns())
        return;
    try {
        MoveToRow(row);
        value = CellValue(m_Columns[column]);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        if (!m_bReadFailed)
            _theLog << "Ergebnissatz " << static_cast<long>(row + 1)
                    << " kann nicht gelesen werden: " << guard->Message() << CPkLog::endl;
        m_bReadFailed = true;
        value.Empty();
    }
}

// Reading row 1 right after row 0 starts a pass over the statement that serves every
// following row in turn; any other jump is a keyset fetch and ends the pass.
void COutputSource::MoveToRow(long row) {
    if (row == m_nCurrentRow)
        return;
    bool onward = StepOnward(row);
    m_nCurrentRow = -1;
    m_bFromStream = onward;
    if (onward) {
        m_nRecordNumber = static_cast<long>(m_pStream->Long(m_aStreamIndex[colNr]));
    } else {
        m_pStream->Close();
        m_pNeu->SetAbsolutePosition(row);
        m_nRecordNumber = static_cast<long>(m_pNeu->GetField(m_aFieldIndex[colNr]).AsLong());
    }
    m_nCurrentRow = row;
}

bool COutputSource::StepOnward(long row) {
    if (m_pStream->IsOpen() && row == m_pStream->RowsRead()) {
        if (m_pStream->MoveNext())
            return true;
        // Fewer rows than counted: they changed since the rebuild, so rows may have moved.
        _theLog << "Die Ergebnisse haben sich seit der Auswahl ge\xE4ndert." << CPkLog::endl;
        m_bReadFailed = true;
        return false;
    }
    if (row != 1 || m_nCurrentRow != 0)
        return false;
    m_pStream->Open(m_Db, CPkDbQueryDef("", m_ComposedSql));
    for (int i = 0; i < kFilterColumnCount; ++i)
        m_aStreamIndex[i] = m_pStream->FieldIndex(FilterColumn(i)->m_pField);
    m_aStreamIndex[kVerStatDiffField] = m_pStream->FieldIndex("VerStatDiff");
    return m_pStream->MoveNext() && m_pStream->MoveNext();
}

CPkString COutputSource::CellValue(int index) {
    CPkString text = ComposedValue(index);
    if (m_bStatusTexts && (index == colVerStat || index == colErgStat))
        text = StatusText(index, text);
    if (m_Switches.m_bNoUmlaute)
        text.NoUmlaute();
    if (m_Switches.m_bUppercase)
        text.MakeUpper();
    return text;
}

// The partner of a combination is read from the record even when its column is hidden.
CPkString COutputSource::ComposedValue(int index) {
    switch (index) {
    case colStr:
        return m_Switches.m_bStrasseHnr ? Field(colStr) + " " + Field(colHausnummer) : Field(colStr);
    case colHausnummer:
    case colVorname:
    case colNamenszusatz:
        if ((index == colHausnummer && m_Switches.m_bStrasseHnr) ||
            (index == colVorname && m_Switches.m_bNameVorname) ||
            (index == colNamenszusatz && m_Switches.m_bNameZusatz))
            return CPkString();
        return Field(index);
    case colName: {
        CPkString name =
            m_Switches.m_bNameVorname ? Field(colVorname) + " " + Field(colName) : Field(colName);
        return m_Switches.m_bNameZusatz ? name + " " + Field(colNamenszusatz) : name;
    }
    case colVerStat:
        return Field(m_bNewState ? kVerStatDiffField : colVerStat);
    default:
        return Field(index);
    }
}

// An empty status stays empty; an unknown code gives "".
CPkString COutputSource::StatusText(int index, const CPkString& code) const {
    if (code.IsEmpty())
        return code;
    char type = index == colErgStat ? 'E' : (m_bNewState ? 'N' : 'A');
    return m_Texts.Lookup(type, LeadingInt(code));
}

// A field the query does not deliver reads as "".
CPkString COutputSource::Field(int field) {
    if (m_bFromStream) {
        const std::string& text = m_pStream->Text(m_aStreamIndex[field]);
        return CPkString(text.c_str(), static_cast<int>(text.size()));
    }
    int at = m_aFieldIndex[field];
    if (at < 0)
        return CPkString();
    std::string text = m_pNeu->GetField(at).AsText();
    return CPkString(text.c_str(), static_cast<int>(text.size()));
}
