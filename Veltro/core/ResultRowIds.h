#pragma once
// CResultRowIds: the DatenNeu row that each record of a result file updates. The
// service writes its records in the order of their numbers, so one pass over the Nr
// index, moving on with the records, finds every row without a search of its own.
#include <pkmfcext/PkDbForwardRecordset.h>

class CResultRowIds {
public:
    // Starts the pass; throws CPkDbException* (the catcher deletes it). The database must
    // stay open while the object lives, and no one may change the column Nr meanwhile.
    explicit CResultRowIds(CPkDbDatabase& db);

    enum EFound { found, missing, outOfOrder };
    // found: rowId is the id of the row with that number; missing: there is none;
    // outOfOrder: the number is not above the one asked before, so the pass has gone
    // past it and the caller must look the row up by its number.
    EFound Find(long long nr, long long& rowId);

private:
    void Advance();

    CPkDbForwardRecordset m_Rows;
    bool m_bOnRow = false;
    long long m_nNr = 0;
    long long m_nRowId = 0;
    bool m_bAsked = false;
    long long m_nLastAsked = 0;
};
