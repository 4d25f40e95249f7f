#include "ResultRowIds.h"

CResultRowIds::CResultRowIds(CPkDbDatabase& db) {
    // The unique index on Nr serves this order, and it holds the row ids as well.
    m_Rows.Open(db, CPkDbQueryDef("", "SELECT [Nr], rowid FROM DatenNeu ORDER BY [Nr]"));
    Advance();
}

void CResultRowIds::Advance() {
    m_bOnRow = m_Rows.MoveNext();
    if (m_bOnRow) {
        m_nNr = m_Rows.Long(0);
        m_nRowId = m_Rows.Long(1);
    }
}

CResultRowIds::EFound CResultRowIds::Find(long long nr, long long& rowId) {
    if (m_bAsked && nr <= m_nLastAsked)
        return outOfOrder;
    m_bAsked = true;
    m_nLastAsked = nr;
    while (m_bOnRow && m_nNr < nr)
        Advance();
    if (!m_bOnRow || m_nNr != nr)
        return missing;
    rowId = m_nRowId;
    return found;
}
