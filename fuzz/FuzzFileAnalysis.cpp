// Feeds arbitrary bytes to CPkFile::Analyse (the user may pick any file as an address
// file) and checks that the layout it proposes is one a reader can use. Inputs go up to
// 1 MB; the analysis reads bounded samples, so libFuzzer's timeout catches any slow path.
#include <pktools/PkFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath() {
    static const std::string path = [] {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/veltro-analysis-XXXXXX" : "/tmp/veltro-analysis-XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp") + "/input.txt";
    }();
    return path;
}

void CheckFixedWidth(const CPkFile& file) {
    if (file.RecLen() <= 0 || file.RecLen() > 4096 || file.NumFields() < 1)
        abort();
    int covered = 0;
    for (int i = 0; i < file.NumFields(); ++i) {
        if (file.FieldOffset(i) != covered || file.FieldLen(i) <= 0)
            abort();
        covered += file.FieldLen(i);
    }
    if (covered > file.RecLen())
        abort();
}

void CheckDelimited(const CPkFile& file) {
    if (file.Delimiter() == 0 || file.Delimiter() == file.Encloser() || file.NumFields() < 1)
        abort();
}

} // namespace

// Unless given, inputs up to 1 MB and 10 seconds for one (sanitizers and a busy machine
// included; the analysis itself takes well under a second).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::string maxLen = "-max_len=1048576", timeout = "-timeout=10";
    static char* args[256];
    int n = 0;
    bool hasMaxLen = false, hasTimeout = false;
    for (int i = 0; i < *argc && n < 250; ++i) {
        hasMaxLen = hasMaxLen || strncmp((*argv)[i], "-max_len=", 9) == 0;
        hasTimeout = hasTimeout || strncmp((*argv)[i], "-timeout=", 9) == 0;
        args[n++] = (*argv)[i];
    }
    if (!hasMaxLen)
        args[n++] = maxLen.data();
    if (!hasTimeout)
        args[n++] = timeout.data();
    args[n] = nullptr;
    *argc = n;
    *argv = args;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = fopen(InputPath().c_str(), "wb");
    if (!out)
        return 0;
    fwrite(data, 1, size, out);
    fclose(out);
    CPkFile file(InputPath().c_str(), CPkFile::read | CPkFile::binary);
    file.Analyse();
    if (file.FileType() == CPkFile::textfix)
        CheckFixedWidth(file);
    else if (file.FileType() == CPkFile::textvar)
        CheckDelimited(file);
    return 0;
}
