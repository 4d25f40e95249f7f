#pragma once
// The "exported" marks of DatenNeu: reset for every record, or set for the records an
// output file was written with. Each runs in one transaction: all marks change or none.
// An engine error is shown with the engine's text (message 2041) and returns false; the
// records then keep their former marks.
#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkString.h>

#include <cstddef>
#include <vector>

// The numbers of the records an output file was written with, kept as runs of
// consecutive numbers while they are few (an output in number order is one run). Past
// that the runs are given up and the statement that selected the records marks them, so
// memory stays flat however many records are written in whatever order.
class CWrittenRecords {
public:
    static constexpr std::size_t kMaxRuns = 4096;
    explicit CWrittenRecords(std::size_t maxRuns = kMaxRuns) : m_nMaxRuns(maxRuns) {}

    void Clear();
    // The numbers in the order written; the same number may come again.
    void Add(long number);
    bool IsEmpty() const { return m_Runs.empty() && !m_bGaveUpRuns; }
    // A SELECT whose column "Nr" gives the numbers of exactly the records written (run
    // in the same transaction as the reading); without one the runs are never given up.
    void SetSelection(const char* query) { m_Selection = query; }

private:
    friend bool MarkExported(CPkDbDatabase& db, const CWrittenRecords& records);
    struct SRun {
        long m_nFirst;
        long m_nLast;
    };

    std::size_t m_nMaxRuns;
    std::vector<SRun> m_Runs;
    bool m_bGaveUpRuns = false;
    CPkString m_Selection;
};

bool ResetExportMarks(CPkDbDatabase& db);
bool MarkExported(CPkDbDatabase& db, const CWrittenRecords& records);
