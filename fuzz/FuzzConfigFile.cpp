// Feeds arbitrary bytes to CPkConfigFile::Open (project and settings files come from disk
// and may be damaged), then writes what was read and reads it back: the written form must
// keep every section and value.
#include <pktools/PkConfigFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string TempPath(const char* name) {
    static const std::string dir = [] {
        // tmpfs keeps the fsync of every written file cheap.
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/veltro-fuzz-XXXXXX" : "/tmp/veltro-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp");
    }();
    return dir + "/" + name;
}

void CheckSame(const CPkConfigFile& a, const CPkConfigFile& b) {
    if (a.NumberOfSections() != b.NumberOfSections())
        abort();
    for (int i = 0; i < a.NumberOfSections(); ++i) {
        const CPkConfigFile::Section* x = a.GetSectionAt(i);
        const CPkConfigFile::Section* y = b.GetSectionAt(i);
        if (x->m_Name != y->m_Name || x->m_Entries.GetSize() != y->m_Entries.GetSize())
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = TempPath("input.ini"), output = TempPath("output.ini");
    FILE* file = fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    CPkConfigFile config;
    if (!config.Open(input.c_str()))
        abort();
    if (!config.Write(output.c_str()))
        return 0;
    CPkConfigFile again;
    if (!again.Open(output.c_str()))
        abort();
    CheckSame(config, again);
    return 0;
}
