// Unpacking arbitrary bytes as a packed file: the header is parsed, the ciphertext
// decrypted and inflated; every input must end in a result code, never a crash.
#include "FuzzInputFile.h"
#include <pkcryvex/PkCryvex.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = FuzzDirectory() + "/in.vlt", output = FuzzDirectory() + "/out.txt";
    if (FuzzDirectory().empty() || !WriteFuzzInput(input, data, size))
        return 0;
    long number = 0;
    CPkString login;
    CPkCryvex::ReadPackedHeader(input.c_str(), number, login);
    CPkCryvex cryvex(true);
    cryvex.UnpackWithKey(input.c_str(), output.c_str(), "kunde", "0123456789ABCDEF0011223344556677");
    std::remove(output.c_str());
    return 0;
}
