// vltkeys: makes the encrypted key file of a customer and shows its key counts.
#include "VltKeysCommands.h"
#include "VltKeysOptions.h"
#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CVltKeysOptions options;
    std::string error;
    if (!ParseVltKeysOptions(args, options, error)) {
        std::fprintf(stderr, "vltkeys: %s\n(vltkeys --help zeigt den Aufruf.)\n", error.c_str());
        return 1;
    }
    switch (options.nCommand) {
    case CVltKeysOptions::make:
        return RunMakeCommand(options);
    case CVltKeysOptions::stats:
        return RunStatsCommand(options);
    default:
        std::fputs(VltKeysUsage(), stdout);
        return 0;
    }
}
