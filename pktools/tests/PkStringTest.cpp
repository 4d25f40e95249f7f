/*
 * Exercises CPkString, CPkStringTokenizer and CPkArray through gtest cases that pin down their
 * edge behaviour with concrete inputs. The cases cover cutting, case and umlaut folding, parsing,
 * hex and URL coding, tokenizing, trimming, replacing, comparing and building strings from
 * numbers. Several cases check that a copy shares its text until one side changes and is then
 * separated, and that Reuse, ReuseFromPadded, Reserve and assignment keep or replace the buffer as
 * expected. The last case checks CPkArray growth, shrinking and the exception thrown for a bad
 * index.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PkString, PartsOfTheText) {
    CPkString abc("abc");
    // A negative count takes the rest and a count past the end is clipped, so both give "bc"; a
    // start at the end or before the start gives "" rather than being moved into range.
    EXPECT_STREQ(abc.Mid(1, -1), "bc");
    EXPECT_STREQ(abc.Mid(1, 10), "bc");
    EXPECT_STREQ(abc.Mid(3, 1), "");
    EXPECT_STREQ(abc.Mid(-1, 1), "");
    EXPECT_STREQ(abc.Left(10), "abc");
    EXPECT_STREQ(abc.Left(0), "");
    EXPECT_STREQ(CPkString("abcd").Right(2), "cd");
    // The path keeps its trailing separator; without a separator the path is "" and the whole text
    // is the file name.
    EXPECT_STREQ(CPkString("/a/b/c.txt").GetPathName('/'), "/a/b/");
    EXPECT_STREQ(CPkString("/a/b/c.txt").GetFileName('/'), "c.txt");
    EXPECT_STREQ(CPkString("c.txt").GetPathName('/'), "");
    EXPECT_STREQ(CPkString("c.txt").GetFileName('/'), "c.txt");
}

TEST(PkString, GermanLettersAreFoldedAndSpelledOut) {
    CPkString s("Müßig"_cp);
    // ü is spelled out as "ue" and ß as "ss", so "Müßig" becomes "Muessig"; MakeUpper below
    // changes the umlauts but leaves ß as it is.
    EXPECT_STREQ(s.NoUmlaute(), "Muessig");
    CPkString t("straße äöü"_cp);
    EXPECT_STREQ(t.MakeUpper(), "STRAßE ÄÖÜ"_cp);
    EXPECT_STREQ(t.MakeLower(), "straße äöü"_cp);
}

TEST(PkString, ToBoolAcceptsPositiveNumbersTrueAndWahr) {
    // Only a positive number, "true" or "Wahr" counts as true; "-1", "yes", "" and "JA" are all
    // false.
    for (const char* yes : {"1", "7", "true", "Wahr"})
        EXPECT_TRUE(CPkString(yes).ToBool()) << yes;
    for (const char* no : {"0", "-1", "yes", "", "JA"})
        EXPECT_FALSE(CPkString(no).ToBool()) << no;
}

TEST(PkString, HexAndUrlEncoding) {
    // Each byte becomes two uppercase digits. FromHex ignores an odd last digit ("414" gives "A"),
    // and for "4100" the decoded zero byte ends the text that STREQ compares.
    EXPECT_STREQ(CPkString("A").ToHex(), "41");
    EXPECT_STREQ(CPkString("").ToHex(), "");
    EXPECT_STREQ(CPkString("414").FromHex(), "A");
    EXPECT_STREQ(CPkString("4100").FromHex(), "A");
    CPkString url("a b&c=ü"_cp);
    // With true, a space becomes '+', '&' becomes %26, '=' becomes %3D and ü becomes %FC; with
    // false the same text is decoded back.
    EXPECT_STREQ(url.URLEncode(true), "a+b%26c%3D%FC");
    EXPECT_STREQ(url.URLEncode(false), "a b&c=ü"_cp);
    CPkString truncated("x%4");
    // An escape cut off after one digit is dropped, leaving "x".
    EXPECT_STREQ(truncated.URLEncode(false), "x");
}

TEST(PkString, TokenizerKeepsEmptyTokensButNotAfterTheLastSeparator) {
    // "a;;b;" gives three tokens, "a", "" and "b"; the final ';' opens no fourth token.
    CPkStringTokenizer t("a;;b;", ';');
    ASSERT_EQ(t.NumberOfTokens(), 3);
    EXPECT_STREQ(t[0], "a");
    EXPECT_STREQ(t[1], "");
    EXPECT_STREQ(t[2], "b");
    // An index out of range, past the end or negative, yields "" instead of failing.
    EXPECT_STREQ(t[3], "");
    EXPECT_STREQ(t[-1], "");
    t.Set(";a", ';');
    ASSERT_EQ(t.NumberOfTokens(), 2);
    EXPECT_STREQ(t[0], "");
    t.Set("", ';');
    EXPECT_EQ(t.NumberOfTokens(), 0);
    t.Set("x|y", '|');
    EXPECT_EQ(t.NumberOfTokens(), 2);
}

TEST(PkString, CopiesAreSeparatedOnTheFirstChange) {
    CPkString a("Hauptstraße"_cp);
    // b shares a's text; each change below (MakeUpper, +=, GetBufferSetLength, Trim with Replace)
    // has to separate b first, or a would change too.
    CPkString b(a);
    b.MakeUpper();
    EXPECT_STREQ(a, "Hauptstraße"_cp);
    b = a;
    b += "x";
    EXPECT_STREQ(a, "Hauptstraße"_cp);
    b = a;
    // The length is cut to 2 ("Ha") before 'Z' overwrites the first byte, giving "Za".
    b.GetBufferSetLength(2)[0] = 'Z';
    EXPECT_STREQ(a, "Hauptstraße"_cp);
    EXPECT_STREQ(b, "Za");
    CPkString c(a);
    c.Trim().Replace('a', 'o');
    EXPECT_STREQ(a, "Hauptstraße"_cp);
}

TEST(PkString, Trimming) {
    CPkString a("x\r\n\r\n");
    // All trailing CR/LF pairs go; Trim removes spaces, tabs, CR and LF from both ends but keeps
    // the byte 0xA0.
    EXPECT_STREQ(a.TrimNewline(), "x");
    CPkString b(" \t x \r\n");
    EXPECT_STREQ(b.Trim(), "x");
    CPkString c("   \t");
    EXPECT_STREQ(c.Trim(), "");
    EXPECT_TRUE(c.IsEmpty());
    CPkString d("\xA0x\xA0");
    EXPECT_STREQ(d.Trim(), "\xA0x\xA0");
}

TEST(PkString, ReplaceDoesNotRescanReplacedText) {
    CPkString s("aaaa");
    // Matches are replaced left to right without looking at the new text again: "aaaa" gives "aa",
    // not "a".
    EXPECT_STREQ(s.Replace("aa", "a"), "aa");
    CPkString t("a.b.c");
    // A null replacement deletes each match; an empty search text changes nothing.
    EXPECT_STREQ(t.Replace(".", nullptr), "abc");
    EXPECT_STREQ(t.Replace("", "x"), "abc");
}

TEST(PkString, ComparisonIsBytewiseUnsigned) {
    CPkString umlaut("\xE4");
    // Bytes compare as unsigned, so 0xE4 sorts after 'z' (0x7A); CompareNoCase folds "ABC" to
    // match "abc" but treats 0xC4 and 0xE4 as different.
    EXPECT_GT(umlaut.Compare("z"), 0);
    EXPECT_EQ(CPkString("ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(CPkString("\xC4").CompareNoCase("\xE4"), 0);
    // With a count only the first three bytes are compared, so "abc" equals "abc".
    EXPECT_EQ(CPkString("abcdef").Compare("abcxyz", 3), 0);
    EXPECT_TRUE(CPkString("a") < "b");
    EXPECT_TRUE(CPkString() == "");
}

TEST(PkString, ConcatenationAndNumbers) {
    CPkString s("Nr");
    s += ' ';
    // An int appends its decimal digits; appending '\0' adds nothing, so 42 and 7 end up next to
    // each other as "427".
    s += 42;
    s += '\0';
    s += 7L;
    EXPECT_STREQ(s, "Nr 427");
    EXPECT_STREQ(CPkString(-12), "-12");
    EXPECT_STREQ(CPkString('x', 3), "xxx");
    EXPECT_STREQ(CPkString('x', 0), "");
    EXPECT_STREQ(CPkString("abcdef", 2), "ab");
    EXPECT_STREQ(s + "!", "Nr 427!");
}

TEST(PkString, AssignmentReusesAnUnsharedBufferAndHandlesAliasing) {
    CPkString s("a long enough text for reuse");
    s = "short";
    EXPECT_STREQ(s, "short");
    // The source points into s's own text one byte in, so the assignment has to cope with overlap:
    // "short" becomes "hort".
    s = static_cast<const char*>(s) + 1;
    EXPECT_STREQ(s, "hort");
    s = nullptr;
    EXPECT_TRUE(s.IsEmpty());
    s = s;
    EXPECT_TRUE(s.IsEmpty());
}

TEST(PkString, ReusedStringTakesValueAfterValueInItsOwnBuffer) {
    // Sixteen spare bytes behind every text that ReuseFromPadded reads from.
    std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    CPkString value;
    // Room for 45 characters up front, so every value in the loop fits and the buffer pointer must
    // stay the same for each length from 45 down to 0.
    value.Reserve(45);
    const char* buffer = value;
    for (int n = 45; n >= 0; --n) {
        value.ReuseFromPadded(letters.data() + 1, n);
        ASSERT_EQ(std::string(value, value.GetLength()), letters.substr(1, n)) << n;
        ASSERT_EQ(static_cast<const char*>(value), buffer) << "no new buffer for " << n;
    }
    value.Reuse(letters.data(), 30);
    // The source lies inside the value's own buffer, two bytes in: from "abc…" 20 bytes give
    // "cdefghijklmnopqrstuv".
    value.Reuse(static_cast<const char*>(value) + 2, 20);
    EXPECT_STREQ(value, "cdefghijklmnopqrstuv") << "a piece of itself";
    value.ReuseFromPadded(static_cast<const char*>(value) + 1, 3);
    EXPECT_STREQ(value, "def");
    CPkString copy = value;
    // value's text is now shared with copy, so this call has to move value to a new buffer and
    // leave copy at "def".
    value.ReuseFromPadded(letters.data(), 5);
    EXPECT_STREQ(value, "abcde");
    EXPECT_STREQ(copy, "def") << "a shared text is never written into";
    const char* own = value;
    value.Reuse(nullptr, 0);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(static_cast<const char*>(value), own) << "an empty value keeps the buffer";
    CPkString fresh;
    fresh.ReuseFromPadded(letters.data(), 0);
    fresh.Reuse(nullptr, 0);
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_TRUE(CPkString::Null().IsEmpty());
}

TEST(PkString, ReserveMakesRoomAndSeparatesASharedText) {
    CPkString a("abc");
    CPkString b = a;
    // Reserve gives b its own buffer with room for 100 characters plus the terminator, keeping
    // "abc".
    b.Reserve(100);
    EXPECT_STREQ(b, "abc");
    EXPECT_GE(b.GetCapacity(), 101);
    b[0] = 'x';
    EXPECT_STREQ(a, "abc");
    const char* room = b;
    b.Reserve(50);
    EXPECT_EQ(static_cast<const char*>(b), room) << "never shrinks";
    CPkString empty;
    empty.Reserve(10);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_GE(empty.GetCapacity(), 11);
    EXPECT_TRUE(CPkString::Null().IsEmpty());
}

TEST(PkString, FormatCutsLongResults) {
    CPkString s;
    s.Format("%d-%s", 5, "x");
    EXPECT_STREQ(s, "5-x");
    std::string big(5000, 'y');
    s.Format("%s", big.c_str());
    // The result is cut to 4095 characters: 5000 'y' give a length of 4095.
    EXPECT_EQ(s.GetLength(), 4095);
}

TEST(PkString, ThePoolServesShortTextsAndTheHeapTakesOver) {
    std::vector<CPkString> strings;
    strings.reserve(1100);
    // 1100 short strings stay alive at once; the first has capacity 21, and later ones must still
    // hold and grow their text correctly.
    for (int i = 0; i < 1100; ++i)
        strings.emplace_back(CPkString("v") + i);
    EXPECT_EQ(strings[0].GetCapacity(), 21);
    EXPECT_STREQ(strings[1050], "v1050");
    strings[1050] += "x";
    EXPECT_STREQ(strings[1050], "v1050x");
    strings.clear();
    CPkString again("short");
    EXPECT_EQ(again.GetCapacity(), 21);
}

TEST(PkString, BufferAccess) {
    CPkString s("abc");
    // The length becomes 5 at once; ReleaseBuffer() then recounts up to the first zero byte
    // ("abcd"), and ReleaseBuffer(2) cuts to "ab".
    char* p = s.GetBufferSetLength(5);
    EXPECT_EQ(s.GetLength(), 5);
    p[3] = 'd';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "abcd");
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "ab");
}

TEST(PkArray, GrowsAndChecksIndexes) {
    CPkArray<int, int> a;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.Add(i), i);
    EXPECT_EQ(a[99], 99);
    try {
        // Reading one past the end throws a CPkException pointer with Errno 19, which is caught
        // and handed to CPkExceptionGuard.
        a[100];
        FAIL() << "no exception";
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        EXPECT_EQ(e->Errno(), 19);
    }
    // Shrinking to 10 keeps the first ten elements, so a[9] is still 9.
    a.SetSize(10);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[9], 9);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}
