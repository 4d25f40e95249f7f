/*
 * Checks the 128-bit key's hex text, its bit fields across byte borders and its XOR, by reading
 * m_Bytes directly.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

TEST(PkKey128, HexTextHasByteFifteenFirst) {
    CPkKey128 key;
    key.m_Bytes[15] = 0xAB;
    key.m_Bytes[0] = 0x01;
    CPkString text;
    key.ToString(text);
    // Byte 15 is printed first, so the text runs from the highest byte down.
    EXPECT_STREQ(text, "AB000000000000000000000000000001");
    CPkKey128 back;
    back.FromString("ab000000000000000000000000000001");
    EXPECT_TRUE(back == key);
    back.FromString("AB00000000000000000000000000001");
    EXPECT_TRUE(back == CPkKey128()) << "31 characters clear the key";
    key.FromString("AB00000000000000000000000000000G");
    EXPECT_TRUE(key == CPkKey128()) << "a non-hex character clears the key";
}

TEST(PkKey128, BitFieldsAcrossBytes) {
    CPkKey128 key;
    // Bits 8 through 15 are byte 1. Of 0x1FF only the low eight bits fit, so byte 2 stays 0;
    // GetValue accepts the bounds with the higher one first.
    EXPECT_TRUE(key.SetValue(8, 15, 0x1FF));
    EXPECT_EQ(key.m_Bytes[1], 0xFF);
    EXPECT_EQ(key.m_Bytes[2], 0) << "only the low bits of the value are stored";
    int value = 0;
    EXPECT_TRUE(key.GetValue(15, 8, value));
    EXPECT_EQ(value, 255);
    EXPECT_TRUE(key.SetValue(126, 5, 0));
    EXPECT_TRUE(key == CPkKey128());
    // 0b1011 shifted up by 6 is 0x2C0, so byte 0 gets 0xC0 and byte 1 gets 0x02.
    EXPECT_TRUE(key.SetValue(6, 9, 0b1011));
    EXPECT_EQ(key.m_Bytes[0], 0xC0);
    EXPECT_EQ(key.m_Bytes[1], 0x02);
    EXPECT_TRUE(key.GetValue(6, 9, value));
    EXPECT_EQ(value, 0b1011);
    EXPECT_FALSE(key.SetValue(0, 128, 1));
    EXPECT_FALSE(key.GetValue(-1, 3, value));
}

TEST(PkKey128, XorAndCopies) {
    CPkKey128 a, b;
    a.FromString("0123456789ABCDEF0123456789ABCDEF");
    b.FromString("FFFFFFFFFFFFFFFF0000000000000000");
    CPkKey128 c = a ^ b;
    CPkString text;
    c.ToString(text);
    EXPECT_STREQ(text, "FEDCBA98765432100123456789ABCDEF");
    c ^= b;
    EXPECT_TRUE(c == a);
    c.Clear();
    EXPECT_FALSE(c == a);
}
