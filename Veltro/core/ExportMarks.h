#pragma once
// The "exported" marks of DatenNeu: reset for every record, or set for the records an
// output file was written with. Each runs in one transaction: all marks change or none.
// An engine error is shown with the engine's text (message 2041) and returns false; the
// records then keep their former marks.
#include <pkmfcext/PkDbDatabase.h>

#include <vector>

bool ResetExportMarks(CPkDbDatabase& db);
// The numbers may come in any order and more than once.
bool MarkExported(CPkDbDatabase& db, std::vector<long> numbers);
