#pragma once
// CPkDaoVariant: one field value as the database engines deliver it, typed like an
// automation variant (the type numbers are those of the variant types, so an array and
// a by-reference flag combine with the element type). Texts are in code page 1252.
#include <pktools/PkString.h>

#include <string>

class CPkDaoVariant {
public:
    enum vartype {
        vtEmpty = 0,
        vtNull = 1,
        vtI2 = 2,
        vtI4 = 3,
        vtR4 = 4,
        vtR8 = 5,
        vtCy = 6,
        vtDate = 7,
        vtBstr = 8,
        vtDispatch = 9,
        vtError = 10,
        vtBool = 11,
        vtVariant = 12,
        vtUnknown = 13,
        vtDecimal = 14,
        vtI1 = 16,
        vtUI1 = 17,
        vtUI2 = 18,
        vtUI4 = 19,
        vtI8 = 20,
        vtUI8 = 21,
        vtInt = 22,
        vtUInt = 23,
        vtArray = 0x2000,
        vtByRef = 0x4000
    };
    // A date with its time of day.
    struct SDate {
        int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    };

    CPkDaoVariant() = default;
    static CPkDaoVariant Null();
    static CPkDaoVariant Integer(vartype type, long long value);
    static CPkDaoVariant Real(vartype type, double value);
    // vtBstr, vtDecimal (its decimal text) or any other type that carries a text.
    static CPkDaoVariant Text(vartype type, std::string text1252);
    static CPkDaoVariant Date(const SDate& date);
    static CPkDaoVariant Bool(bool value);
    // Any other type (with the array or by-reference flag): only its type is kept.
    static CPkDaoVariant OfType(int type);

    int Type() const { return m_nType; }
    long long IntValue() const { return m_nValue; }
    double RealValue() const { return m_dValue; }
    const std::string& TextValue() const { return m_Text; }
    const SDate& DateValue() const { return m_Date; }

private:
    int m_nType = vtEmpty;
    long long m_nValue = 0;
    double m_dValue = 0;
    std::string m_Text;
    SDate m_Date;
};

// The text of a value as the database readers deliver it: "" for empty and null,
// decimal integers, a float without fraction as its integer, else in exponent form
// ("%e"), dates as "%m %d %y", booleans "true"/"false", a byte as "0x%02hX", currency
// in the German form ("1.234,50 €"), texts as they are, and the name of any other type
// ("VT_ERROR", "Array of VT_UI1", "Pointer to VT_I4", ...).
CPkString PkDaoVariantText(const CPkDaoVariant& value);
// The name of a variant type without its flags ("VT_I4"); "VT_<number>" for others.
const char* PkDaoVariantTypeName(int type);
