/*
 * Collects the numbers of the records written to an output file and then sets their exported marks
 * in DatenNeu, or clears every mark. CWrittenRecords is filled with Add while writing;
 * MarkExported then reads its runs or, once they were given up, its selection. Both database
 * functions report an engine error through EngineError.
 */
#include "ExportMarks.h"

#include "OutputMessages.h"

#include <pkmfcext/PkDbCommand.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

namespace {

bool EngineError(CPkException* e) {
    CPkExceptionGuard guard(e);
    CPkString text(
        "Die Markierung der exportierten Sätze kann nicht geändert werden.\nDie Datenbank meldet: "_cp);
    text += guard->Message();
    PkBatchMessageBox(kMsgOutputMarks, IDOK, text, MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

void CWrittenRecords::Clear() {
    m_Runs.clear();
    m_bGaveUpRuns = false;
    m_Selection.Empty();
}

void CWrittenRecords::Add(long number) {
    if (m_bGaveUpRuns)
        return;
    // A number one past the last run extends it: 1, 2, 3, 7, 8 give the runs 1 to 3 and 7 to 8. A
    // repeated number starts a new run, which only marks the same record again.
    if (!m_Runs.empty() && m_Runs.back().m_nLast + 1 == number) {
        m_Runs.back().m_nLast = number;
        return;
    }
    // Runs are given up only when a new run is needed, the limit is reached and a selection is
    // set; after that Add ignores every number until Clear.
    if (m_Runs.size() >= m_nMaxRuns && !m_Selection.IsEmpty()) {
        m_bGaveUpRuns = true;
        m_Runs.clear();
        m_Runs.shrink_to_fit();
        return;
    }
    m_Runs.push_back({number, number});
}

bool ResetExportMarks(CPkDbDatabase& db) {
    try {
        CPkDbTransaction transaction(db);
        db.Execute("update DatenNeu set exported = 0;");
        transaction.Commit();
    } catch (CPkException* e) {
        return EngineError(e);
    }
    return true;
}

// A statement per run: a run reads the number index over its range only, while runs
// joined by OR would make the engine collect every row id first.
bool MarkExported(CPkDbDatabase& db, const CWrittenRecords& records) {
    try {
        CPkDbTransaction transaction(db);
        if (records.m_bGaveUpRuns) {
            db.Execute(CPkString("update DatenNeu set exported = 1 where [Nr] IN (SELECT [Nr] FROM (") +
                       records.m_Selection + "))");
        } else {
            CPkDbCommand mark(db, "PARAMETERS [first] LONG, [last] LONG; "
                                  "update DatenNeu set exported = 1 where [Nr] BETWEEN [first] AND [last]");
            for (const CWrittenRecords::SRun& run : records.m_Runs) {
                mark.SetParameter(0, CPkDbValue(run.m_nFirst));
                mark.SetParameter(1, CPkDbValue(run.m_nLast));
                mark.Execute();
            }
        }
        transaction.Commit();
    } catch (CPkException* e) {
        return EngineError(e);
    }
    return true;
}
