// The texts the database readers make of the engines' values.
#include <pkmfcext/PkDaoVariant.h>

#include <gtest/gtest.h>

namespace {

using V = CPkDaoVariant;

// Casts the result of PkDaoVariantText to const char* and copies it into a std::string, so the
// expectations compare whole texts rather than pointers.
std::string Text(const V& v) {
    return static_cast<const char*>(PkDaoVariantText(v));
}

// Whole reals print without a fraction even beyond the int range, other reals in exponent form
// with six decimals, and vtUI1 as 0x with two hex digits. Currency shows two decimals after a
// comma, with a period grouping the thousands.
TEST(DaoVariantText, NumbersAsTheReadersDeliverThem) {
    EXPECT_EQ(Text(V::Real(V::vtR8, 3.0)), "3");
    EXPECT_EQ(Text(V::Real(V::vtR4, 2.5)), "2.500000e+00");
    EXPECT_EQ(Text(V::Real(V::vtR8, -0.125)), "-1.250000e-01");
    EXPECT_EQ(Text(V::Real(V::vtR8, 1e15)), "1000000000000000"); // beyond int, still whole
    EXPECT_EQ(Text(V::Integer(V::vtI2, -32768)), "-32768");
    EXPECT_EQ(Text(V::Integer(V::vtI4, 2147483647)), "2147483647");
    EXPECT_EQ(Text(V::Integer(V::vtI8, 1LL << 40)), "1099511627776");
    EXPECT_EQ(Text(V::Integer(V::vtUI1, 10)), "0x0A");
    EXPECT_EQ(Text(V::Text(V::vtDecimal, "12.345")), "12.345");
    EXPECT_EQ(Text(V::Real(V::vtCy, 1234.5)), "1.234,50 \x80");
    EXPECT_EQ(Text(V::Real(V::vtCy, -7)), "-7,00 \x80");
}

TEST(DaoVariantText, DatesBooleansTextsAndNull) {
    // Dates give month, day and a two-digit year separated by spaces, with the time dropped; null
    // and default-made variants both give empty text.
    EXPECT_EQ(Text(V::Date({2007, 3, 9, 14, 30, 0})), "03 09 07");
    EXPECT_EQ(Text(V::Date({1999, 12, 31, 0, 0, 0})), "12 31 99");
    EXPECT_EQ(Text(V::Bool(true)), "true");
    EXPECT_EQ(Text(V::Bool(false)), "false");
    EXPECT_EQ(Text(V::Text(V::vtBstr, "M\xFCller")), "M\xFCller");
    EXPECT_EQ(Text(V::Null()), "");
    EXPECT_EQ(Text(V()), "");
}

TEST(DaoVariantText, OtherTypesGiveTheirNames) {
    // Types without a value text give their VT_ name, the array and by-reference flags wrap the
    // base name, and an unknown code falls back to VT_ followed by its number.
    EXPECT_EQ(Text(V::OfType(V::vtError)), "VT_ERROR");
    EXPECT_EQ(Text(V::OfType(V::vtDispatch)), "VT_DISPATCH");
    EXPECT_EQ(Text(V::OfType(V::vtUnknown)), "VT_UNKNOWN");
    EXPECT_EQ(Text(V::OfType(V::vtVariant)), "VT_VARIANT");
    EXPECT_EQ(Text(V::OfType(V::vtArray | V::vtUI1)), "Array of VT_UI1");
    EXPECT_EQ(Text(V::OfType(V::vtByRef | V::vtI4)), "Pointer to VT_I4");
    EXPECT_EQ(Text(V::OfType(72)), "VT_72");
}

} // namespace
