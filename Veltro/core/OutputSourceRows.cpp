// Finding the rows: one pass over the statement for rows read in turn from the first,
// the keyset for every other row.
#include "FilterColumns.h"
#include "OutputSource.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkException.h>

bool COutputSource::HasRow(long row) {
    if (m_pNeu->IsOpen())
        return row >= 0 && row < m_nRecords;
    try {
        return Reach(row);
    } catch (CPkException* e) {
        ReadFailed(row, e);
        return false;
    }
}

// Makes the row the current row; false when there is no such row.
bool COutputSource::Reach(long row) {
    if (!m_bOpen || row < 0)
        return false;
    if (row == m_nCurrentRow)
        return true;
    if (IsPassRow(row)) {
        if (TakeFromPass(row))
            return true;
        if (!m_pNeu->IsOpen())
            return false; // without a count the end of the pass is the end of the rows
    }
    if (row >= GetNumRows())
        return false;
    FetchFromKeyset(row);
    return true;
}

bool COutputSource::IsPassRow(long row) const {
    return row == 0 || (m_pStream->IsOpen() && row == m_pStream->RowsRead());
}

bool COutputSource::TakeFromPass(long row) {
    if (row == 0)
        OpenPass(m_ComposedSql);
    m_nCurrentRow = -1;
    m_bFromStream = false;
    if (!m_pStream->MoveNext()) {
        if (m_pNeu->IsOpen() && row < m_nRecords) {
            // Fewer rows than counted: they changed since, so rows may have moved.
            _theLog << "Die Ergebnisse haben sich seit der Auswahl ge\xE4ndert." << CPkLog::endl;
            m_bReadFailed = true;
        }
        return false;
    }
    m_bFromStream = true;
    m_nCurrentRow = row;
    m_nRecordNumber = static_cast<long>(m_pStream->Long(m_aStreamIndex[colNr]));
    return true;
}

// The statement prepared by the rebuild serves the first pass; a later one starts anew.
void COutputSource::OpenPass(const CPkString& sql) {
    if (m_pStream->IsOpen() && m_pStream->RowsRead() == 0 && m_PassSql == sql)
        return;
    m_bFromStream = false;
    m_nCurrentRow = -1;
    m_pStream->Open(m_Db, CPkDbQueryDef("", sql));
    m_PassSql = sql;
    for (int i = 0; i < kFieldCount; ++i)
        m_aStreamIndex[i] = m_pStream->FieldIndex(FieldName(i));
}

void COutputSource::FetchFromKeyset(long row) {
    m_pStream->Close();
    m_bFromStream = false;
    m_nCurrentRow = -1;
    m_pNeu->SetAbsolutePosition(row);
    m_nRecordNumber = static_cast<long>(m_pNeu->GetField(m_aFieldIndex[colNr]).AsLong());
    m_nCurrentRow = row;
}

void COutputSource::ReadFailed(long row, CPkException* e) {
    CPkExceptionGuard guard(e);
    if (!m_bReadFailed)
        _theLog << "Ergebnissatz " << static_cast<long>(row + 1)
                << " kann nicht gelesen werden: " << guard->Message() << CPkLog::endl;
    m_bReadFailed = true;
}
