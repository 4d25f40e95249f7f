#pragma once
// Turns a pattern into its segments: the pieces between unescaped stars, one character
// class per position.
#include <pktools/PatternMatcher.h>

#include <string>
#include <vector>

namespace pk::detail {

// Throws CPkException* with the code of the first fault (2..9; 1 for a trailing
// backslash). An escaped star is a literal star and does not cut the pattern.
std::vector<CExtString> CompileSegments(const std::string& pattern, bool caseSensitive);

} // namespace pk::detail
