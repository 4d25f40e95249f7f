/*
 * CPkDaoVariant is a tagged value: each factory sets the type code and the one payload that
 * matches it, whether integer, real, text or date. PkDaoVariantText turns a value into display
 * text. Array or by-reference flags give a description of the type, and empty or null gives an
 * empty string. Each known type has its own format, and any other code is shown by its name from
 * PkDaoVariantTypeName.
 */
#include <pkmfcext/PkDaoVariant.h>

#include <cmath>
#include <cstdio>

CPkDaoVariant CPkDaoVariant::Null() {
    return OfType(vtNull);
}

CPkDaoVariant CPkDaoVariant::Integer(vartype type, long long value) {
    CPkDaoVariant v = OfType(type);
    v.m_nValue = value;
    return v;
}

CPkDaoVariant CPkDaoVariant::Real(vartype type, double value) {
    CPkDaoVariant v = OfType(type);
    v.m_dValue = value;
    return v;
}

CPkDaoVariant CPkDaoVariant::Text(vartype type, std::string text1252) {
    CPkDaoVariant v = OfType(type);
    v.m_Text = std::move(text1252);
    return v;
}

CPkDaoVariant CPkDaoVariant::Date(const SDate& date) {
    CPkDaoVariant v = OfType(vtDate);
    v.m_Date = date;
    return v;
}

CPkDaoVariant CPkDaoVariant::Bool(bool value) {
    // Booleans are stored as integer 1 or 0 under the bool type code.
    return Integer(vtBool, value ? 1 : 0);
}

// All payload fields keep the defaults of a newly built instance.
CPkDaoVariant CPkDaoVariant::OfType(int type) {
    CPkDaoVariant v;
    v.m_nType = type;
    return v;
}

const char* PkDaoVariantTypeName(int type) {
    static const char* const names[] = {"VT_EMPTY", "VT_NULL", "VT_I2",      "VT_I4",      "VT_R4",
                                        "VT_R8",    "VT_CY",   "VT_DATE",    "VT_BSTR",    "VT_DISPATCH",
                                        "VT_ERROR", "VT_BOOL", "VT_VARIANT", "VT_UNKNOWN", "VT_DECIMAL",
                                        "VT_15",    "VT_I1",   "VT_UI1",     "VT_UI2",     "VT_UI4",
                                        "VT_I8",    "VT_UI8",  "VT_INT",     "VT_UINT"};
    // Only type & 0xFFF indexes the table: 3 gives "VT_I4", and 30, past the 24 names, gives
    // "VT_30".
    int base = type & 0xFFF;
    if (base >= 0 && base < static_cast<int>(sizeof names / sizeof names[0]))
        return names[base];
    // Thread-local storage lets the returned pointer outlive the call; the next unknown code on
    // the same thread overwrites it.
    static thread_local char other[16];
    std::snprintf(other, sizeof other, "VT_%d", base);
    return other;
}

namespace {

// A float without fraction prints as its integer, any other in exponent form.
CPkString RealText(double value) {
    CPkString text;
    double whole = 0;
    // 3.0 prints "3" and 2.5 prints "2.500000e+00"; whole values of magnitude 9.2e18 or more also
    // use exponent form, which keeps the cast in range.
    if (std::modf(value, &whole) == 0 && std::fabs(whole) < 9.2e18)
        text.Format("%lld", static_cast<long long>(whole));
    else
        text.Format("%e", value);
    return text;
}

// Two decimals, "." between thousands, "," before the decimals, then " €".
CPkString CurrencyText(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    // The whole part is cut at the point: for 1234567.891, digits is "1234567.89" and whole is
    // "1234567".
    std::string whole(digits, std::string(digits).find('.'));
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes "1.234.567" and the result is "1.234.567,89".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += '.';
        grouped += whole[i];
    }
    // The digits come from fabs, so the sign is added here.
    std::string text =
        (value < 0 ? "-" : "") + grouped + "," + (std::string(digits).substr(whole.size() + 1)) + " \x80";
    return CPkString(text.c_str());
}

CPkString DateText(const CPkDaoVariant::SDate& d) {
    CPkString text;
    // The time is dropped; the double modulo keeps negative years in 0 to 99, so year -5 gives 95.
    text.Format("%02d %02d %02d", d.month, d.day, ((d.year % 100) + 100) % 100);
    return text;
}

CPkString FlaggedTypeText(int type) {
    // When both flags are set, the text reads "Array of".
    CPkString text = (type & CPkDaoVariant::vtArray) ? "Array of " : "Pointer to ";
    text += PkDaoVariantTypeName(type);
    return text;
}

} // namespace

CPkString PkDaoVariantText(const CPkDaoVariant& value) {
    CPkString text;
    int type = value.Type();
    // Flagged types return before the switch, so no payload is read for them.
    if (type & (CPkDaoVariant::vtArray | CPkDaoVariant::vtByRef))
        return FlaggedTypeText(type);
    switch (type) {
    case CPkDaoVariant::vtEmpty:
    case CPkDaoVariant::vtNull:
        return text;
    case CPkDaoVariant::vtI2:
        // The value is cut to the type's width before printing, so 70000 as vtI2 prints 4464.
        return text.Format("%hd", static_cast<short>(value.IntValue()));
    case CPkDaoVariant::vtI4:
    case CPkDaoVariant::vtInt:
        return text.Format("%d", static_cast<int>(value.IntValue()));
    case CPkDaoVariant::vtI1:
    case CPkDaoVariant::vtI8:
    case CPkDaoVariant::vtUI2:
    case CPkDaoVariant::vtUI4:
    case CPkDaoVariant::vtUInt:
        return text.Format("%lld", value.IntValue());
    case CPkDaoVariant::vtUI8:
        // The stored value is reinterpreted as unsigned, so -1 prints as 18446744073709551615.
        return text.Format("%llu", static_cast<unsigned long long>(value.IntValue()));
    case CPkDaoVariant::vtR4:
    case CPkDaoVariant::vtR8:
        return RealText(value.RealValue());
    case CPkDaoVariant::vtCy:
        return CurrencyText(value.RealValue());
    case CPkDaoVariant::vtDate:
        return DateText(value.DateValue());
    case CPkDaoVariant::vtBstr:
    case CPkDaoVariant::vtDecimal:
        return CPkString(value.TextValue().c_str());
    case CPkDaoVariant::vtBool:
        return CPkString(value.IntValue() ? "true" : "false");
    case CPkDaoVariant::vtUI1:
        // Only the low byte prints, as two hex digits, so 255 gives "0xFF".
        return text.Format("0x%02hX", static_cast<unsigned short>(value.IntValue() & 0xFF));
    default:
        return CPkString(PkDaoVariantTypeName(type));
    }
}
