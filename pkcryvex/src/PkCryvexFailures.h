#pragma once
// The failures that several operations of CPkCryvex throw, as CPkCryvexException*.
class CPkString;

// The text of an engine error code.
[[noreturn]] void PkThrowCode(int code);
// An engine error about the key file, with the key file's path on a line of its own.
[[noreturn]] void PkThrowKeyFileError(int code, const char* keyFilePath);
// "Fehler beim Öffnen von '<path>'".
[[noreturn]] void PkThrowOpenFailed(const char* path);
// The key file is replaced at the end of an operation; a file the user protected
// against writing fails before anything is done.
void PkRequireWritableKeyFile(const char* keyFilePath);
