// The dBase readers on arbitrary bytes: headers that lie about counts and lengths, cut
// descriptor lists, records shorter than their fields.
#include <pktools/pktools.h>

#include "FuzzReaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteInput(data, size);
    CPkInputFilterDbase34 dbase3;
    fuzz::Drive(dbase3, path);
    CPkInputFilterDbase2 dbase2;
    fuzz::Drive(dbase2, path);
    return 0;
}
