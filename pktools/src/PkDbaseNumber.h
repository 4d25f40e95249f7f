#pragma once
// The text of a dBase 'N' field, independent of the process locale (a GUI sets the
// user's locale, which would otherwise turn the decimal point into a comma).
#include <pktools/PkString.h>

namespace pk::detail {

// Writes exactly `length` bytes at `at`: without decimals the value's leading integer,
// else its number (a "," in the value counts as the decimal point, and the stored value
// is changed accordingly) with `decimals` places, right-aligned. A number that does not
// fit is written as asterisks, the dBase convention, instead of being cut.
void FormatDbaseNumber(char* at, int length, int decimals, CPkString& value);

} // namespace pk::detail
