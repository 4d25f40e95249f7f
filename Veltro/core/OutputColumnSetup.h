#pragma once
// Gives a writer the columns of a result source when the project holds no writer
// settings that fit it: the output names as column names, text fields, and for the
// fixed-width formats lengths from the longest value of each column, so no value is cut.
#include "OutputFilterSource.h"

#include <pktools/PkOutputFilter.h>

// The table name a database table gets when the project names none.
constexpr const char* kDefaultOutputTable = "Ergebnis";

// Whether settings read into the writer describe the source's columns (count and, for
// a database table, a table name).
bool OutputColumnsFit(CPkOutputFilter& filter, COutputFilterSource& source);
// Sets the writer up from the source (already rebuilt). A delimited writer writes the
// names as its first line, a fixed-width one ends every line in CR LF. Throws
// CPkException* when the writer refuses the columns (e.g. more than dBase II holds).
void SetUpOutputColumns(CPkOutputFilter& filter, COutputFilterSource& source);
// Only the names, from the source, for a writer whose settings fit otherwise (the
// delimited writer keeps no columns in its settings).
void NameOutputColumns(CPkOutputFilter& filter, COutputFilterSource& source);
