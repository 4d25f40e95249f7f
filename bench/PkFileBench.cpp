// Reading a large address file line by line: CPkFile::ReadString with DOS-to-Windows
// translation against a plain fgets loop over the same file, in the same run.
// The file (VELTRO_BENCH_MB megabytes, default 100) is generated in a temporary directory.
#include <benchmark/benchmark.h>
#include <pktools/PkFile.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A delimited address line in code page 850, varied by a simple generator.
std::string AddressLine(unsigned& seed) {
    static const char* const names[] = {"M\x81ller",
                                        "Schr\x94"
                                        "der",
                                        "Wei\xE1", "Becker", "K\x94hler"};
    static const char* const towns[] = {"M\x81nchen", "K\x94ln", "Berlin", "N\x81rnberg", "D\x81sseldorf"};
    seed = seed * 1103515245u + 12345u;
    unsigned r = seed >> 8;
    char line[256];
    snprintf(line, sizeof line,
             "%u;Dr.;Hans;%s;Firma %u GmbH;Hauptstra\xE1"
             "e;%u;;%05u;%s;Info %u;;\r\n",
             r, names[r % 5], r % 977, r % 200, r % 99999, towns[(r / 5) % 5], r % 31);
    return line;
}

class CAddressFile {
public:
    CAddressFile() {
        const char* mb = getenv("VELTRO_BENCH_MB");
        long long bytes = (mb ? atoll(mb) : 100) * 1000 * 1000;
        std::string dir = (std::filesystem::temp_directory_path() / "veltro-bench-XXXXXX").string();
        m_Dir = mkdtemp(dir.data()) ? dir : std::string();
        m_Path = m_Dir + "/addresses.txt";
        Generate(bytes);
    }
    ~CAddressFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    const char* Path() const { return m_Path.c_str(); }
    long long Size() const { return m_nSize; }

private:
    void Generate(long long bytes) {
        FILE* out = fopen(m_Path.c_str(), "wb");
        if (!out)
            return;
        unsigned seed = 1;
        while (m_nSize < bytes) {
            std::string line = AddressLine(seed);
            fwrite(line.data(), 1, line.size(), out);
            m_nSize += static_cast<long long>(line.size());
        }
        fclose(out);
    }

    std::string m_Dir, m_Path;
    long long m_nSize = 0;
};

const CAddressFile& File() {
    static const CAddressFile file;
    return file;
}

// Reads every line of the file in DOS code page with the given mode.
void ReadAllLines(benchmark::State& state, int mode) {
    File(); // generated outside the timed loop
    for (auto _ : state) {
        CPkFile file(File().Path(), CPkFile::read | mode);
        file.FileCharSet(CPkFile::ascii);
        CPkString line;
        long long lines = 0;
        while (file.ReadString(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * File().Size());
}

void BM_PkFileReadStringDos(benchmark::State& state) {
    ReadAllLines(state, CPkFile::binary);
}

// Text mode also turns every CR LF into LF.
void BM_PkFileReadStringText(benchmark::State& state) {
    ReadAllLines(state, CPkFile::text);
}

void BM_FgetsLoop(benchmark::State& state) {
    File(); // generated outside the timed loop
    for (auto _ : state) {
        FILE* in = fopen(File().Path(), "rb");
        char line[5119];
        long long lines = 0;
        while (in && fgets(line, sizeof line, in))
            ++lines;
        if (in)
            fclose(in);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * File().Size());
}

} // namespace

BENCHMARK(BM_FgetsLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PkFileReadStringDos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PkFileReadStringText)->Unit(benchmark::kMillisecond)->Iterations(3);
