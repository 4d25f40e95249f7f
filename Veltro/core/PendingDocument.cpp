/*
 * Each project operation of the placeholder document writes one log line naming the operation,
 * with its path or name when given, and returns false.
 */
#include "PendingDocument.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkCp1252.h>

namespace {

// Always returns false, so each operation passes its result straight on as its failure; detail is
// appended after a colon only when it is not null.
bool Missing(const char* what, const char* detail = nullptr) {
    _theLog << "Nicht verfügbar: "_cp << what
            << " (das Projektdokument ist in diesem Programm noch nicht enthalten)"_cp;
    if (detail)
        _theLog << ": " << detail;
    _theLog << CPkLog::endl;
    return false;
}

} // namespace

bool CPendingDocument::OpenDocument(const char* projectFile) {
    return Missing("Projekt öffnen"_cp, projectFile);
}

bool CPendingDocument::OpenProjectByPath(const char* path) {
    return Missing("Projekt öffnen"_cp, path);
}

bool CPendingDocument::CreateChildProject(const char* directory, const char* name, const char*, CPkString&,
                                          CPkString&) {
    // The log shows directory and name joined as given; the input argument and the two output
    // strings are left untouched.
    CPkString master(directory);
    master += name;
    return Missing("Unterprojekt anlegen", master);
}

bool CPendingDocument::CreateOrderFile() {
    return Missing("Auftragsdatei erstellen");
}

bool CPendingDocument::ImportResult() {
    return Missing("Ergebnis einspielen");
}

bool CPendingDocument::WriteOutputFile(const char* path) {
    return Missing("Ausgabedatei schreiben", path);
}
