#include "ExportMarks.h"

#include "OutputMessages.h"

#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>
#include <pktools/PkString.h>

#include <algorithm>
#include <string>

namespace {

// Runs of consecutive numbers per statement; a statement per record would parse the
// same text a million times for a large output.
constexpr size_t kRunsPerStatement = 200;

struct SRun {
    long m_nFirst;
    long m_nLast;
};

std::vector<SRun> RunsOf(std::vector<long>& numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<SRun> runs;
    for (long n : numbers) {
        if (!runs.empty() && runs.back().m_nLast + 1 == n)
            runs.back().m_nLast = n;
        else
            runs.push_back({n, n});
    }
    return runs;
}

std::string MarkStatement(const SRun* runs, size_t count) {
    std::string sql = "update DatenNeu set exported = 1 where";
    for (size_t i = 0; i < count; ++i) {
        sql += i ? " OR" : "";
        if (runs[i].m_nFirst == runs[i].m_nLast)
            sql += " [Nr] = " + std::to_string(runs[i].m_nFirst);
        else
            sql += " [Nr] BETWEEN " + std::to_string(runs[i].m_nFirst) + " AND " +
                   std::to_string(runs[i].m_nLast);
    }
    return sql;
}

bool EngineError(CPkException* e) {
    CPkExceptionGuard guard(e);
    CPkString text(
        "Die Markierung der exportierten Sätze kann nicht geändert werden.\nDie Datenbank meldet: "_cp);
    text += guard->Message();
    PkBatchMessageBox(kMsgOutputMarks, IDOK, text, MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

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

bool MarkExported(CPkDbDatabase& db, std::vector<long> numbers) {
    std::vector<SRun> runs = RunsOf(numbers);
    try {
        CPkDbTransaction transaction(db);
        for (size_t at = 0; at < runs.size(); at += kRunsPerStatement)
            db.Execute(MarkStatement(&runs[at], std::min(kRunsPerStatement, runs.size() - at)).c_str());
        transaction.Commit();
    } catch (CPkException* e) {
        return EngineError(e);
    }
    return true;
}
