#pragma once
// Counting bytes of a delimited line outside its enclosed values, and past escapes.
#include <array>
#include <string>

namespace pk::detail {

// How often c stands outside the parts that encloser encloses: each encloser toggles
// "inside", a backslash takes the next byte literally. encloser 0 encloses nothing.
int CountOutsideEnclosed(const std::string& text, char c, char encloser);
// The same for every byte 0x01..0x7F at once.
std::array<int, 128> CountAllOutsideEnclosed(const std::string& text, char encloser);
// How often each byte 0x01..0x7F stands in text, leaving out each byte that directly
// follows the escape byte.
std::array<int, 128> CountSkippingEscaped(const std::string& text, char escape);

} // namespace pk::detail
