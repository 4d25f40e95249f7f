// Reads one generated address file completely with the reader of its format (Init,
// FirstRow/NextRow, Value of every column) and prints records per second, megabytes per
// second, the peak memory of the process and the processor seconds taken. bench/readers.sh runs it per format
// and size. Usage: reader_bench csv|fixed|dbf <file>
#include <pktools/pktools.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

// The generator's fixed-width layout: 13 columns, 310 bytes and CR LF a record.
const int kWidths[13] = {8, 16, 24, 32, 60, 36, 8, 10, 8, 32, 10, 20, 46};

std::unique_ptr<CPkInputFilter> MakeReader(const char* format) {
    if (strcmp(format, "csv") == 0)
        return std::make_unique<CPkInputFilterTextVar>(';', '"', '\\');
    if (strcmp(format, "dbf") == 0)
        return std::make_unique<CPkInputFilterDbase34>();
    if (strcmp(format, "fixed") != 0)
        return nullptr;
    auto fixed = std::make_unique<CPkInputFilterTextFix>();
    fixed->RecordLen(312);
    fixed->NumCols(13);
    for (int i = 0; i < 13; ++i)
        fixed->ColLen(i, kWidths[i]);
    return fixed;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor seconds (user and system) of the process so far: on a machine shared with other
// work they vary far less than the elapsed time.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: reader_bench csv|fixed|dbf <file>\n");
        return 2;
    }
    std::unique_ptr<CPkInputFilter> reader = MakeReader(argv[1]);
    if (!reader) {
        fprintf(stderr, "unknown format %s\n", argv[1]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    double cpuStart = CpuSeconds();
    long long records = 0, bytes = 0;
    try {
        reader->Init(argv[2]);
        bytes = reader->File()->GetSize();
        CPkString value;
        for (bool ok = reader->FirstRow(); ok; ok = reader->NextRow(), ++records)
            for (int col = 0, cols = reader->NumCols(); col < cols; ++col)
                reader->Value(col, value);
    } catch (CPkException* e) {
        fprintf(stderr, "%s\n", e->Message());
        e->Delete();
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = CpuSeconds() - cpuStart;
    printf("%s records %lld seconds %.3f records_per_s %.0f mb_per_s %.1f peak_kb %ld cpu_seconds %.3f\n",
           argv[1], records, seconds, records / seconds, bytes / seconds / 1e6, PeakKilobytes(), cpu);
    return 0;
}
