// The analysis of unknown address files reads bounded samples only, so its time must not
// grow with the file: 1 MB and 100 MB delimited and fixed-width files made from the
// address generator (../shared/tools/genaddr.py beside the project, or VELTRO_GENADDR).
#include <benchmark/benchmark.h>
#include <pktools/PkFile.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BenchGenaddr.h"

namespace {

// Generated files, kept for the whole run: a few thousand generated records repeated up
// to the size asked for.
class CGeneratedFiles {
public:
    CGeneratedFiles() {
        std::string dir = (std::filesystem::temp_directory_path() / "veltro-analysis-XXXXXX").string();
        m_Dir = mkdtemp(dir.data()) ? dir : std::string();
    }
    ~CGeneratedFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    // The path of a file of at least megabytes MB in the format; "" when it cannot be made.
    std::string Get(const std::string& format, long megabytes) {
        std::string key = format + std::to_string(megabytes);
        if (!m_Files.count(key))
            m_Files[key] = Make(format, megabytes, m_Dir + "/" + key);
        return m_Files[key];
    }

private:
    std::string Make(const std::string& format, long megabytes, const std::string& path) {
        std::string sample = path + ".sample";
        std::string command = "python3 '" + GenaddrScript() + "' --records 8000 --format " + format +
                              " --out '" + sample + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return "";
        std::ifstream in(sample, std::ios::binary);
        std::string records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(path, std::ios::binary);
        for (long long written = 0; written < megabytes * 1000000LL && !records.empty();
             written += records.size())
            out.write(records.data(), static_cast<std::streamsize>(records.size()));
        return out ? path : "";
    }

    std::string m_Dir;
    std::map<std::string, std::string> m_Files;
};

CGeneratedFiles& Files() {
    static CGeneratedFiles files;
    return files;
}

void Analyse(benchmark::State& state, const std::string& format, CPkFile::fileType expected) {
    std::string path = Files().Get(format, static_cast<long>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the address generator genaddr.py could not make the file");
        return;
    }
    for (auto _ : state) {
        CPkFile file(path.c_str(), CPkFile::read | CPkFile::binary);
        file.Analyse();
        if (file.FileType() != expected) {
            state.SkipWithError("the file was not recognised");
            return;
        }
    }
    state.counters["file_MB"] = static_cast<double>(state.range(0));
}

void BM_AnalyseDelimited(benchmark::State& state) {
    Analyse(state, "csv", CPkFile::textvar);
}
void BM_AnalyseFixedWidth(benchmark::State& state) {
    Analyse(state, "fixed", CPkFile::textfix);
}

} // namespace

BENCHMARK(BM_AnalyseDelimited)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseFixedWidth)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
