#pragma once
// CPkDbValue: one field value crossing the database layer: null, a 64-bit integer, a
// floating-point number or a text in code page 1252.
#include <string>

class CPkDbValue {
public:
    enum type { null = 0, integer = 1, real = 2, text = 3 };

    CPkDbValue() = default;
    CPkDbValue(int value) : m_Type(integer), m_nValue(value) {}
    CPkDbValue(long value) : m_Type(integer), m_nValue(value) {}
    CPkDbValue(long long value) : m_Type(integer), m_nValue(value) {}
    CPkDbValue(double value) : m_Type(real), m_dValue(value) {}
    // A null pointer gives the null value.
    CPkDbValue(const char* value);
    CPkDbValue(std::string value) : m_Type(text), m_Text(std::move(value)) {}

    type Type() const { return m_Type; }
    bool IsNull() const { return m_Type == null; }
    // Null gives 0, a real its integer part, a text its leading decimal number (0 without one).
    long long AsLong() const;
    double AsDouble() const;
    // Null gives "", numbers their decimal text ("%.15g" for reals).
    std::string AsText() const;
    // The text of a text value without copying it; "" for the other types.
    const std::string& Text() const { return m_Text; }

    bool operator==(const CPkDbValue& other) const;

private:
    type m_Type = null;
    long long m_nValue = 0;
    double m_dValue = 0;
    std::string m_Text;
};
