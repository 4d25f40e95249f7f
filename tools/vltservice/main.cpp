// vltservice: stands in for the address-checking service in tests and the demo.
#include "VltServiceOptions.h"
#include "VltServiceRun.h"
#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CVltServiceOptions options;
    std::string error;
    if (!ParseVltServiceOptions(args, options, error)) {
        std::fprintf(stderr, "vltservice: %s\n(vltservice --help zeigt den Aufruf.)\n", error.c_str());
        return 1;
    }
    if (options.bHelp) {
        std::fputs(VltServiceUsage(), stdout);
        return 0;
    }
    return RunService(options);
}
