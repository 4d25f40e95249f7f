/*
 * Carries out the stats command: CPkCryvex reads the encrypted key file for the login and fills a
 * CPkKeyCounts, whose three counts are printed. A nonzero library code is reported on stderr, with
 * its text converted from code page 1252, and gives exit code 2.
 */
#include "VltKeysCommands.h"
#include <cstdio>
#include <pkcryvex/PkCryvex.h>
#include <pktools/PkEncoding.h>

int RunStatsCommand(const CVltKeysOptions& options) {
    CPkCryvex cryvex(true);
    CPkKeyCounts counts;
    int code = cryvex.CountKeyFile(options.keyFile.c_str(), options.login.c_str(), counts);
    std::string keyFile = Cp1252ToUtf8(options.keyFile);
    if (code != 0) {
        std::fprintf(stderr, "vltkeys: Die Schlüsseldatei '%s' kann nicht gelesen werden: %s\n",
                     keyFile.c_str(), Cp1252ToUtf8(CPkCryvex::ErrorText(code)).c_str());
        return 2;
    }
    std::printf("Schlüsseldatei: %s\n", keyFile.c_str());
    std::printf("Frei (zum Verschlüsseln): %ld\n", counts.nForEncrypting);
    std::printf("Zum Entschlüsseln: %ld\n", counts.nForDecrypting);
    std::printf("Verbraucht: %ld\n", counts.nUsed);
    return 0;
}
