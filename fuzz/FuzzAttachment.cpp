// Feeds arbitrary bytes to CPkFile::GetAttachment: the names and base64 lines come from a
// file of unknown origin. Every file it writes must land inside the target directory.
#include <pktools/PkFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir() {
    static const fs::path dir = [] {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/veltro-fuzz-XXXXXX" : "/tmp/veltro-fuzz-XXXXXX";
        return fs::path(mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return dir;
}

// Anything besides the carrier and the target directory is a file written where it must not be.
void CheckNothingEscaped() {
    for (const fs::directory_entry& entry : fs::directory_iterator(WorkDir()))
        if (entry.path().filename() != "carrier.txt" && entry.path().filename() != "out")
            abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path carrier = WorkDir() / "carrier.txt", out = WorkDir() / "out" / "deeper";
    std::error_code ignored;
    fs::remove_all(WorkDir() / "out", ignored);
    fs::create_directories(out);
    FILE* file = fopen(carrier.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    CPkFile in(carrier.c_str(), CPkFile::read | CPkFile::text);
    in.GetAttachment(out.c_str(), true);
    CheckNothingEscaped();
    for (const fs::directory_entry& entry : fs::directory_iterator(WorkDir() / "out"))
        if (entry.path().filename() != "deeper")
            abort();
    return 0;
}
