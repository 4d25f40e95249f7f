/*
 * Parses with strtol in base 10, then clamps the long into int's range.
 */
#include "LeadingInt.h"

#include <climits>
#include <cstdlib>

int LeadingInt(const char* text) {
    long value = std::strtol(text ? text : "", nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
