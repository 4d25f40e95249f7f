/*
 * CPkDbValue holds one cell value that is an integer, a real or a text, or none of these, and
 * converts it on request. Each accessor switches on the stored type. Text is parsed with strtoll
 * or strtod. The untyped case gives 0 or an empty string. Equality first requires equal types, so
 * integer 1 and real 1.0 compare unequal.
 */
#include <pkmfcext/PkDbValue.h>

#include <cstdio>
#include <cstdlib>

// A null pointer leaves m_Type and m_Text as their defaults.
CPkDbValue::CPkDbValue(const char* value) {
    if (value) {
        m_Type = text;
        m_Text = value;
    }
}

long long CPkDbValue::AsLong() const {
    switch (m_Type) {
    case integer:
        return m_nValue;
    case real:
        return static_cast<long long>(m_dValue);
    case text:
        // Parsing stops at the first character that is not part of a number, so "12abc" gives 12,
        // and text with no leading digits gives 0.
        return std::strtoll(m_Text.c_str(), nullptr, 10);
    default:
        return 0;
    }
}

double CPkDbValue::AsDouble() const {
    switch (m_Type) {
    case integer:
        return static_cast<double>(m_nValue);
    case real:
        return m_dValue;
    case text:
        return std::strtod(m_Text.c_str(), nullptr);
    default:
        return 0;
    }
}

std::string CPkDbValue::AsText() const {
    char buffer[40];
    switch (m_Type) {
    case integer:
        return std::to_string(m_nValue);
    case real:
        // %.15g keeps up to 15 significant digits, so 0.1 prints as "0.1" and 1e20 as "1e+20"; 40
        // bytes hold any such result.
        std::snprintf(buffer, sizeof buffer, "%.15g", m_dValue);
        return buffer;
    case text:
        return m_Text;
    default:
        return {};
    }
}

bool CPkDbValue::operator==(const CPkDbValue& other) const {
    if (m_Type != other.m_Type)
        return false;
    switch (m_Type) {
    case integer:
        return m_nValue == other.m_nValue;
    case real:
        return m_dValue == other.m_dValue;
    case text:
        return m_Text == other.m_Text;
    default:
        // Two values of the same type that is none of the three count as equal.
        return true;
    }
}
