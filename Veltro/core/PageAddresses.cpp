#include "PageAddresses.h"

CPkString CompletePageAddress(const char* address) {
    CPkString text(address);
    // The scheme is found in any case: "HTTP://" must not become "http://HTTP://".
    if (text.Left(7).CompareNoCase("http://") == 0 || text.Left(8).CompareNoCase("https://") == 0)
        return text;
    return CPkString("http://") + text;
}
