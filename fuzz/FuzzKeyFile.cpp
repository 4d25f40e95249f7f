// Arbitrary bytes as an encrypted key file (decrypted and counted) and as a plain one
// (encrypted): every input must end in a result code, never a crash.
#include "FuzzInputFile.h"
#include <pkcryvex/PkCryvex.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = FuzzDirectory() + "/in.key", output = FuzzDirectory() + "/out.key";
    if (FuzzDirectory().empty() || !WriteFuzzInput(input, data, size))
        return 0;
    CPkCryvex cryvex(true);
    CPkKeyCounts counts;
    cryvex.DecryptKeyfile(input.c_str(), output.c_str(), "kunde");
    cryvex.CountKeyFile(input.c_str(), "kunde", counts);
    cryvex.CompressAndEncryptKeyfile(input.c_str(), output.c_str(), "kunde");
    std::remove(output.c_str());
    return 0;
}
