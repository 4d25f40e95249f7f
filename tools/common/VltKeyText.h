#pragma once
// A key as both tools write it in their lists: 32 hexadecimal digits.
#include <cctype>
#include <string>

inline bool IsKeyText(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c))
            return false;
    return true;
}
