// Short field values (names, postcodes, towns) as the record readers and writers move them:
// CPkString with its pool of short buffers against std::string.
#include <benchmark/benchmark.h>
#include <pktools/PkString.h>

#include <string>
#include <vector>

namespace {

// Thirteen field values, two of them empty, some with single bytes above 0x7F.
const char* const kFields[] = {"4711",
                               "Dr.",
                               "Hans-Peter",
                               "M\xFCller",
                               "M\xFCller GmbH & Co. KG",
                               "Hauptstr.",
                               "12a",
                               "",
                               "10115",
                               "Berlin",
                               "Info",
                               "",
                               "Stra\xDF"
                               "e"};
// Counted from the array, so adding a field changes every items figure at once.
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

template <class S> std::vector<S> Record() {
    std::vector<S> record;
    for (const char* field : kFields)
        record.emplace_back(field);
    return record;
}

template <class S> void BM_CopyRecord(benchmark::State& state) {
    std::vector<S> record = Record<S>();
    for (auto _ : state) {
        std::vector<S> copy(record);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kFieldCount);
}

template <class S> void BM_AssignFields(benchmark::State& state) {
    std::vector<S> record(kFieldCount);
    for (auto _ : state) {
        for (int i = 0; i < kFieldCount; ++i)
            record[i] = kFields[(i + state.iterations()) % kFieldCount];
        benchmark::DoNotOptimize(record.data());
    }
    state.SetItemsProcessed(state.iterations() * kFieldCount);
}

// Builds a value of a few pieces, as a writer joins house number and suffix.
template <class S> void BM_AppendPieces(benchmark::State& state) {
    for (auto _ : state) {
        S value("Haupt");
        value += "str.";
        value += ' ';
        value += "12";
        value += "a";
        // Taking &value[0] works for both string types and keeps the built value from being
        // optimised away.
        benchmark::DoNotOptimize(static_cast<const char*>(&value[0]));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Explicit names keep the template argument readable in the results.
BENCHMARK(BM_CopyRecord<CPkString>)->Name("BM_CopyRecord/CPkString");
BENCHMARK(BM_CopyRecord<std::string>)->Name("BM_CopyRecord/std::string");
BENCHMARK(BM_AssignFields<CPkString>)->Name("BM_AssignFields/CPkString");
BENCHMARK(BM_AssignFields<std::string>)->Name("BM_AssignFields/std::string");
BENCHMARK(BM_AppendPieces<CPkString>)->Name("BM_AppendPieces/CPkString");
BENCHMARK(BM_AppendPieces<std::string>)->Name("BM_AppendPieces/std::string");
