/*
 * Turns engine codes and open failures into thrown CPkCryvexException pointers, all through
 * Throw's formatting.
 */
#include "PkCryvexFailures.h"
#include "PkCryvexFiles.h"
#include <pkcryvex/PkCryvex.h>
#include <pkcryvex/PkCryvexException.h>
#include <pktools/PkCp1252.h>

void PkThrowCode(int code) {
    CPkCryvexException::Throw("%s", CPkCryvex::ErrorText(code));
}

void PkThrowKeyFileError(int code, const char* keyFilePath) {
    CPkCryvexException::Throw("%s\n(%s)", CPkCryvex::ErrorText(code), keyFilePath);
}

void PkThrowOpenFailed(const char* path) {
    CPkCryvexException::Throw("Fehler beim Öffnen von '%s'"_cp, path);
}

// PackWith calls this before the packed output is created, so a protected key file stops the run
// early.
void PkRequireWritableKeyFile(const char* keyFilePath) {
    if (!PkFileIsWritable(keyFilePath))
        PkThrowOpenFailed(keyFilePath);
}
