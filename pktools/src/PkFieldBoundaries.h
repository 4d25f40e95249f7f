#pragma once
// The field boundaries of fixed-width records: where the share of blanks drops sharply or
// the columns change between numbers and text, a new field starts.
#include <pktools/PkFile.h>

#include <string>
#include <vector>

namespace pk::detail {

// Looks at up to 500 complete records of recordLength bytes from the start of head.
// False (fields empty) when there is no complete record.
bool FindFieldBoundaries(const std::string& head, int recordLength, std::vector<PKFILELAYOUT::FIELD>& fields);

} // namespace pk::detail
