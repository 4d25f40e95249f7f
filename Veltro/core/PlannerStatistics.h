#pragma once
// Statistics of the project database's tables for the engine's query planner.
#include <pkmfcext/PkDbDatabase.h>

// Gathers them (DatenNeu and DatenAlt) unless the database holds them for every index.
// Without them the engine takes an index of a status column for a status condition and
// then sorts every selected row by number; with them it reads the rows in number order,
// several times faster for a large result. A failure only costs that speed: it is
// logged and nothing is thrown.
void EnsurePlannerStatistics(CPkDbDatabase& db);
