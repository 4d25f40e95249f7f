#pragma once
// What the dBase writers accept as fields; each check throws CPkException* with a
// message that names the field and the rule.
#include <pktools/PkOutputFilterDbase.h>

namespace pk::detail {

// Throws when n fields do not fit into a header that holds maxFields.
void CheckDbaseFieldCount(int n, int maxFields);
// Throws for a type other than C, D, L or N (either case) or a length or decimals
// outside 0 to 255; index is the field's position from 0.
void CheckDbaseField(int index, const CDbaseField& field);
// The upper-case form of an accepted type.
char NormalisedDbaseType(char type);

} // namespace pk::detail
