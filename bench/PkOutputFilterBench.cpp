// Writing 1,000,000 address rows of 15 columns in every output format, and the same rows
// through Python's csv writer as the peer of the delimited writer. The rows cycle through a
// pool of generated addresses (bench/output_peer.py over the shared address generator).
#include <benchmark/benchmark.h>
#include <pktools/pktools.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchGenaddr.h"

namespace {

// Rows written per iteration by every writer benchmark and by the Python peer, except dBase II,
// which passes its own limit of 65535.
const long kRows = 1000000;
const int kColumns = 15;
// Row numbers wrap around this pool, so row 1,000,123 is pool row 123; Ready accepts the pool only
// when exactly this many complete rows were loaded.
const int kPoolRows = 1000;
// Column widths used by the dBase and fixed-width set-ups, one per column, so the array must keep
// kColumns entries; they add up to 316 bytes of field data per fixed-width row.
const int kWidths[kColumns] = {8, 16, 24, 32, 60, 36, 8, 10, 8, 32, 10, 20, 46, 2, 4};

std::string Python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// Runs the command through the shell and returns everything it printed; the exit status is
// discarded, so failure shows only as missing or unexpected output.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char block[256];
        for (size_t n; (n = fread(block, 1, sizeof block, pipe)) > 0;)
            out.append(block, n);
        pclose(pipe);
    }
    return out;
}

// Built once per process: the constructor has the peer script write a pool file into a fresh
// temporary directory, and Load parses it; the script's own output is ignored, and success is
// judged only by Ready.
class CRowPool {
public:
    CRowPool() {
        std::string dir = (std::filesystem::temp_directory_path() / "veltro-outbench-XXXXXX").string();
        m_Dir = mkdtemp(dir.data()) ? dir : std::string();
        m_PoolPath = m_Dir + "/pool.bin";
        // VELTRO_SOURCE_DIR is joined to the neighbouring literals at compile time, so it must
        // expand to a string literal.
        RunCommand(Python() + " " VELTRO_SOURCE_DIR "/bench/output_peer.py pool '" + GenaddrScript() + "' '" +
                   m_PoolPath + "' " + std::to_string(kPoolRows));
        Load();
    }
    ~CRowPool() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    bool Ready() const { return m_Rows.size() == kPoolRows; }
    // Any non-negative row number is taken modulo kPoolRows, so callers can count past the pool
    // size.
    const std::vector<CPkString>& Row(long i) const { return m_Rows[static_cast<size_t>(i % kPoolRows)]; }
    std::string PathFor(const char* name) const { return m_Dir + "/" + name; }
    const std::string& PoolPath() const { return m_PoolPath; }

private:
    // Values end with 0x1F and rows with 0x1E, which also ends the row's last value; a row with
    // other than kColumns values is dropped, and bytes after the last 0x1E are ignored.
    void Load() {
        std::ifstream in(m_PoolPath, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<CPkString> row;
        std::string value;
        for (char c : all) {
            if (c == '\x1f' || c == '\x1e') {
                row.emplace_back(value.c_str());
                value.clear();
                if (c == '\x1e' && row.size() == kColumns)
                    m_Rows.push_back(row);
                // Clearing at every row end, kept or not, stops the values of a dropped row from
                // leaking into the next one.
                if (c == '\x1e')
                    row.clear();
            } else {
                value += c;
            }
        }
    }

    std::string m_Dir, m_PoolPath;
    std::vector<std::vector<CPkString>> m_Rows;
};

const CRowPool& Pool() {
    static const CRowPool pool;
    return pool;
}

void SetUpDbase(CPkOutputFilterDbase& filter) {
    filter.NumCols(kColumns);
    for (int i = 0; i < kColumns; ++i)
        filter.SetLengthAndType(i, kWidths[i], 'C');
}

void SetUpFixed(CPkOutputFilterTextFix& filter) {
    filter.NumCols(kColumns);
    filter.CrLf(true);
    for (int i = 0; i < kColumns; ++i)
        filter.SetLength(i, kWidths[i]);
}

// Each iteration builds a fresh filter and goes through the same steps in order: set-up, character
// set, file, Init, header, then InitRow, Value and WriteRow for each row; every iteration
// overwrites the same output file.
template <class Filter, class SetUp>
void WriteRows(benchmark::State& state, SetUp setUp, int charSet, long rows = kRows) {
    if (!Pool().Ready()) {
        state.SkipWithError("the row pool could not be generated");
        return;
    }
    std::string path = Pool().PathFor("out");
    __int64 bytes = 0;
    for (auto _ : state) {
        Filter filter;
        setUp(filter);
        filter.FileCharSet(charSet);
        filter.UseFile(new CPkOutputFile(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::binary),
                       true);
        filter.Init();
        filter.WriteHeader();
        for (long r = 0; r < rows; ++r) {
            const std::vector<CPkString>& row = Pool().Row(r);
            filter.InitRow();
            for (int c = 0; c < kColumns; ++c)
                filter.Value(c, row[static_cast<size_t>(c)]);
            filter.WriteRow();
        }
        filter.ReleaseFile();
        // The size is read after ReleaseFile and summed over all iterations for the
        // bytes-per-second figure.
        bytes += static_cast<__int64>(std::filesystem::file_size(path));
    }
    // The item count follows the rows argument, so dBase II reports 65535 rows per iteration.
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(bytes);
}

void SetUpDelimited(CPkOutputFilterTextVar& filter) {
    filter.NumCols(kColumns);
}

void BM_WriteDelimited(benchmark::State& state) {
    WriteRows<CPkOutputFilterTextVar>(state, SetUpDelimited, CPkFile::ansi);
}
// Differs from BM_WriteDelimited only in the ascii character set.
void BM_WriteDelimitedDos(benchmark::State& state) {
    WriteRows<CPkOutputFilterTextVar>(state, SetUpDelimited, CPkFile::ascii);
}
void BM_WriteFixed(benchmark::State& state) {
    WriteRows<CPkOutputFilterTextFix>(state, SetUpFixed, CPkFile::ansi);
}
// A dBase II table holds at most 65535 records.
void BM_WriteDbase2(benchmark::State& state) {
    WriteRows<CPkOutputFilterDbase2>(state, SetUpDbase, CPkFile::ascii, 65535);
}
void BM_WriteDbase3(benchmark::State& state) {
    WriteRows<CPkOutputFilterDbase3>(state, SetUpDbase, CPkFile::ascii);
}

// Python's csv writer on the same rows; its own CPU time is the iteration time.
void BM_PythonCsvWriter(benchmark::State& state) {
    if (!Pool().Ready()) {
        state.SkipWithError("the row pool could not be generated");
        return;
    }
    __int64 bytes = 0;
    for (auto _ : state) {
        // The script prints its measured seconds and the output size, separated by whitespace;
        // both are needed.
        std::string out =
            RunCommand(Python() + " " VELTRO_SOURCE_DIR "/bench/output_peer.py csv '" + Pool().PoolPath() +
                       "' " + std::to_string(kRows) + " '" + Pool().PathFor("peer.csv") + "'");
        double seconds = 0;
        long long size = 0;
        if (sscanf(out.c_str(), "%lf %lld", &seconds, &size) != 2) {
            state.SkipWithError("the Python writer did not run");
            return;
        }
        // With UseManualTime below, this value replaces the wall time of the whole pipe, so
        // interpreter start-up is not counted.
        state.SetIterationTime(seconds);
        bytes += size;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(bytes);
}

} // namespace

// UseManualTime is required for the SetIterationTime call in BM_PythonCsvWriter to be used.
BENCHMARK(BM_PythonCsvWriter)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_WriteDelimited)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteDelimitedDos)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteFixed)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteDbase2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteDbase3)->Unit(benchmark::kMillisecond)->Iterations(2);
