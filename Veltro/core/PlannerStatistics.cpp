#include "PlannerStatistics.h"

#include <pkmfcext/PkDbRecordset.h>
#include <pkmfcext/PkLog.h>
#include <pktools/PkException.h>

namespace {

bool HasStatistics(CPkDbDatabase& db) {
    try {
        CPkDbRecordset rows;
        rows.Open(db, "SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'DatenNeu'");
        return rows.GetField(0).AsLong() > 0;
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
