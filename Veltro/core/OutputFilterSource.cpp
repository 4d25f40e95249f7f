#include "OutputFilterSource.h"

#include <algorithm>

// One string per column keeps its buffer from row to row.
std::vector<int> COutputFilterSource::LongestValues() {
    const int columns = GetNumColumns();
    std::vector<int> longest(static_cast<size_t>(columns), 1);
    std::vector<CPkString> values(static_cast<size_t>(columns));
    for (long row = 0; HasRow(row); ++row)
        for (int c = 0; c < columns; ++c) {
            GetValue(row, c, values[c]);
            longest[c] = std::max(longest[c], values[c].GetLength());
        }
    return longest;
}
