#include "PlannerStatistics.h"

#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkLog.h>
#include <pktools/PkException.h>

namespace {

// Every index of both tables needs its row: rebuilding an index drops the row it had.
bool HasStatistics(CPkDbDatabase& db) {
    try {
        CPkDbRecordset rows;
        rows.Open(db, "SELECT count(*) FROM sqlite_master AS m WHERE m.type = 'index' AND m.tbl_name IN "
                      "('DatenNeu', 'DatenAlt') AND m.sql IS NOT NULL AND NOT EXISTS "
                      "(SELECT 1 FROM sqlite_stat1 AS s WHERE s.idx = m.name)");
        return rows.GetField(0).AsLong() == 0;
    } catch (CPkException* e) {
        e->Delete(); // no statistics table yet
        return false;
    }
}

} // namespace

void EnsurePlannerStatistics(CPkDbDatabase& db) {
    if (HasStatistics(db))
        return;
    try {
        db.Execute("ANALYZE DatenNeu; ANALYZE DatenAlt");
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        _theLog << "Statistik der Projektdatenbank nicht erstellt: " << guard->Message() << CPkLog::endl;
    }
}
