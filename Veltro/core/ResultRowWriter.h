#pragma once
// CResultRowWriter: writes the corrected address and the status codes of each result
// record into its DatenNeu row and clears the row's exported mark. Rows are found
// through one pass over the Nr index (CResultRowIds); a record out of number order is
// matched by its number instead. Belongs inside the import's transaction.
#include "ResultRecordReader.h"
#include "ResultRowIds.h"

#include <pkmfcext/PkDbCommand.h>

class CResultRowWriter {
public:
    // Prepares the statements; throws CPkDbException* (the catcher deletes it). The
    // database must outlive the writer.
    explicit CResultRowWriter(CPkDbDatabase& db);

    // Returns the rows changed: 0 for a record without a matching row. Missing fields
    // count as empty. Throws CPkDbException* on an engine error.
    long Write(const CResultRecord& record);

private:
    long Update(CPkDbCommand& update, const CResultRecord& record, long long key);

    CResultRowIds m_RowIds;
    CPkDbCommand m_ByRowId;
    CPkDbCommand m_ByNr;
};
