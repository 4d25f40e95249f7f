// Runs the registered benchmarks and then prints, for the pairs that have a speed target,
// the throughput of ours against the plain library routine and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct CTarget {
    const char* ours;
    const char* baseline;
    double minimumRatio;
};

// Throughput in bytes per second of ours must reach minimumRatio of the baseline's.
const CTarget kTargets[] = {
    {"BM_PkFileReadStringDos", "BM_FgetsLoop", 0.5},
    {"BM_WriteDelimited", "BM_PythonCsvWriter", 5.0},
};

class CThroughputReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                m_Rates[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The rate of the first benchmark whose name starts with prefix; 0 when none ran.
    double Rate(const std::string& prefix) const {
        for (const auto& [name, rate] : m_Rates)
            if (name.rfind(prefix, 0) == 0)
                return rate;
        return 0;
    }

private:
    std::map<std::string, double> m_Rates;
};

// Returns false when a target is missed.
bool PrintTargets(const CThroughputReporter& reporter) {
    bool met = true;
    for (const CTarget& target : kTargets) {
        double ours = reporter.Rate(target.ours), baseline = reporter.Rate(target.baseline);
        if (ours <= 0 || baseline <= 0)
            continue;
        double ratio = ours / baseline;
        printf("%s %.0f MB/s, %s %.0f MB/s, ratio %.2f (target >= %.2f): %s\n", target.ours, ours / 1e6,
               target.baseline, baseline / 1e6, ratio, target.minimumRatio,
               ratio >= target.minimumRatio ? "met" : "MISSED");
        met = met && ratio >= target.minimumRatio;
    }
    return met;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return PrintTargets(reporter) ? 0 : 1;
}
