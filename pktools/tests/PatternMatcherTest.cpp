/*
 * Checks CPatternMatcher's glob matching with '*', '?', bracket classes and backslash escapes,
 * along with its case folding, its flags and its compile error codes. A matcher is compiled by
 * construction or by assigning a pattern string, tested by comparing it with a text through == or
 * !=, and switched between modes with CaseSensitive. A pattern that fails to compile throws a
 * CPkException pointer, which a CPkExceptionGuard holds inside the catch block. The helpers build
 * a fresh matcher for each check, so neither the case mode nor an earlier pattern carries over.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

namespace {

// The error code a pattern fails with, -1 when it compiles.
int CompileError(const char* pattern) {
    // A pattern that compiles leaves the try block and falls through to the -1 below.
    try {
        CPatternMatcher matcher(pattern);
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        // Errno is read while the guard still holds the exception.
        return e->Errno();
    }
    return -1;
}

// The case mode is set after compiling, so one compiled pattern serves both modes; the default is
// case-sensitive.
bool Matches(const char* pattern, const char* text, bool caseSensitive = true) {
    CPatternMatcher matcher(pattern);
    matcher.CaseSensitive(caseSensitive);
    return matcher == text;
}

} // namespace

TEST(PatternMatcher, MailAddressForm) {
    // The pattern needs one character before the at sign, one between it and a later dot, and one
    // after that dot; 'a.b@c' fails because its only dot comes before the at sign.
    CPatternMatcher mail("?*@?*.?*");
    EXPECT_TRUE(mail == "a@b.c");
    EXPECT_TRUE(mail == "hans.meier@example.co.uk");
    EXPECT_FALSE(mail == "a@bc");
    EXPECT_FALSE(mail == "a.b@c");
    EXPECT_FALSE(mail == "@b.c");
    EXPECT_FALSE(mail == "a@.c");
    EXPECT_FALSE(mail == "a@b.");
    // The empty text has no character for the leading '?', so != holds.
    EXPECT_TRUE(mail != "");
}

TEST(PatternMatcher, StarsAndQuestionMarks) {
    EXPECT_TRUE(Matches("*", ""));
    EXPECT_TRUE(Matches("***", "anything"));
    // '?' needs exactly one character even when a star follows it.
    EXPECT_FALSE(Matches("?*", ""));
    EXPECT_TRUE(Matches("?*", "x"));
    EXPECT_TRUE(Matches("a*", "a"));
    EXPECT_TRUE(Matches("a*", "abc"));
    EXPECT_FALSE(Matches("a*", "ba"));
    EXPECT_TRUE(Matches("*a", "a"));
    EXPECT_TRUE(Matches("*a", "ba"));
    EXPECT_FALSE(Matches("*a", "ab"));
    EXPECT_TRUE(Matches("a?c", "abc"));
    EXPECT_FALSE(Matches("a?c", "ac"));
    EXPECT_FALSE(Matches("a?c", "abbc"));
    // Consecutive stars behave as one.
    EXPECT_TRUE(Matches("a**b", "ab"));
}

// A segment after a leading star must leave room for what follows: taking its first fit
// from the front would refuse these texts.
TEST(PatternMatcher, SegmentsArePlacedSoThatTheRestStillFits) {
    EXPECT_TRUE(Matches("*a", "aa"));
    EXPECT_TRUE(Matches("*ab", "abab"));
    EXPECT_TRUE(Matches("*a*a", "aaa"));
    EXPECT_TRUE(Matches("a*a", "aaa"));
    // The suffix '.txt' must match the last four bytes, not its first place at offset 1.
    EXPECT_TRUE(Matches("*.txt", "a.txt.txt"));
    EXPECT_TRUE(Matches("*x*y*", "yxyxy"));
    // 'yyx' has no 'y' after its only 'x', so no placement works.
    EXPECT_FALSE(Matches("*x*y*", "yyx"));
    EXPECT_FALSE(Matches("a*a", "a"));
    // '?' takes the first 'a' and leaves the second for the trailing literal; a single 'a' leaves
    // nothing over.
    EXPECT_TRUE(Matches("?*a", "aa"));
    EXPECT_FALSE(Matches("?*a", "a"));
}

TEST(PatternMatcher, Classes) {
    EXPECT_TRUE(Matches("[!0-9]*", "Abc"));
    EXPECT_TRUE(Matches("[!0-9]*", "-"));
    EXPECT_FALSE(Matches("[!0-9]*", "1abc"));
    // A negated class still consumes one byte, so the empty text fails.
    EXPECT_FALSE(Matches("[!0-9]*", ""));
    EXPECT_TRUE(Matches("[abc]", "b"));
    EXPECT_FALSE(Matches("[abc]", "d"));
    EXPECT_TRUE(Matches("[a-cx]?", "xz"));
    // Inside a class, '-' and '!' are literals here only because they are escaped; unescaped in
    // these places they are compile errors.
    EXPECT_TRUE(Matches("[\\-\\!]", "-"));
    EXPECT_TRUE(Matches("[\\-\\!]", "!"));
    EXPECT_TRUE(Matches("[a\\-z]", "-"));
    // The escaped '-' between two letters is a literal, not a range, so 'b' falls outside the
    // class.
    EXPECT_FALSE(Matches("[a\\-z]", "b"));
    EXPECT_TRUE(Matches("[\\*]x*", "*x"));
    // Bytes above 127 form ranges among themselves.
    EXPECT_TRUE(Matches("[\xE0-\xFC]*", "\xE4rger"));
    // A byte below the range's first byte is rejected.
    EXPECT_FALSE(Matches("[\xE0-\xFC]*", "\xDF"));
}

TEST(PatternMatcher, Escapes) {
    EXPECT_TRUE(Matches("a\\*b", "a*b"));
    EXPECT_FALSE(Matches("a\\*b", "axb"));
    CPatternMatcher literal("a\\*b");
    // A pattern whose only special character is escaped still reports NoWildcards.
    EXPECT_TRUE(literal.NoWildcards());
    // An escaped star does not cut the pattern.
    EXPECT_TRUE(Matches("a\\*b?", "a*bc"));
    // The escaped star must meet a literal '*', so 'xx' cannot stand in for it.
    EXPECT_FALSE(Matches("a\\*b?", "axxbc"));
    EXPECT_TRUE(Matches("\\?*", "?x"));
    EXPECT_FALSE(Matches("\\?*", "x"));
    EXPECT_TRUE(Matches("*\\[x\\]", "a[x]"));
}

TEST(PatternMatcher, CaseSensitivity) {
    EXPECT_FALSE(Matches("abc", "ABC"));
    EXPECT_TRUE(Matches("abc", "ABC", false));
    EXPECT_TRUE(Matches("a?c*", "AbCd", false));
    EXPECT_FALSE(Matches("a?c*", "AbCd", true));
    EXPECT_TRUE(Matches("[a-c]x", "Bx", false));
    // With folding, 'A' counts as 'a', so the negated class rejects it; in case-sensitive mode 'A'
    // differs from 'a' and is accepted.
    EXPECT_FALSE(Matches("[!a]", "A", false));
    EXPECT_TRUE(Matches("[!a]", "A", true));
    // Only A-Z and a-z are folded.
    EXPECT_FALSE(Matches("\xE4*", "\xC4", false));
    EXPECT_FALSE(Matches("\xE4", "\xC4", false));
}

TEST(PatternMatcher, FlagsAndReuse) {
    CPatternMatcher matcher("***");
    // A pattern made only of stars counts as AllPossible.
    EXPECT_TRUE(matcher.AllPossible());
    EXPECT_FALSE(matcher.NoWildcards());
    matcher = "abc";
    EXPECT_TRUE(matcher.NoWildcards());
    EXPECT_FALSE(matcher.AllPossible());
    EXPECT_TRUE(matcher == "abc");
    EXPECT_FALSE(matcher == "abcd");
    matcher = "a?";
    EXPECT_FALSE(matcher.NoWildcards());
    EXPECT_FALSE(matcher.AllPossible());
    EXPECT_TRUE(matcher == "ab");

    CPatternMatcher copy(matcher);
    copy = "x*";
    // Recompiling the copy leaves the original's pattern intact.
    EXPECT_TRUE(matcher == "ab");
    EXPECT_TRUE(copy == "xyz");
    copy.CaseSensitive(false);
    EXPECT_TRUE(copy == "XYZ");
    // Assigning from another matcher carries its case-insensitive mode along, as 'Xa' matching
    // 'x*' shows.
    matcher = copy;
    EXPECT_TRUE(matcher == "Xa");
    // A null text does not match.
    EXPECT_TRUE(matcher != nullptr);
}

TEST(PatternMatcher, CompileErrorsCarryTheirCodes) {
    // Null and empty patterns share code 0. The codes seen here are: a trailing backslash 1, an
    // empty class 2, '[' inside a class 3, an unpaired bracket 4, '!' after the class start 5, '*'
    // or '?' in a class 6, a dangling or chained '-' 7, an escaped closing bracket 8, and a
    // descending range or one crossing byte 127 9.
    EXPECT_EQ(CompileError(nullptr), 0);
    EXPECT_EQ(CompileError(""), 0);
    EXPECT_EQ(CompileError("ab\\"), 1);
    EXPECT_EQ(CompileError("[]"), 2);
    EXPECT_EQ(CompileError("a[!]"), 2);
    EXPECT_EQ(CompileError("[a[b]"), 3);
    EXPECT_EQ(CompileError("[ab"), 4);
    EXPECT_EQ(CompileError("ab]"), 4);
    EXPECT_EQ(CompileError("*a]"), 4);
    EXPECT_EQ(CompileError("[a!b]"), 5);
    EXPECT_EQ(CompileError("[a*]"), 6);
    EXPECT_EQ(CompileError("[?]"), 6);
    EXPECT_EQ(CompileError("[-a]"), 7);
    EXPECT_EQ(CompileError("[a-]"), 7);
    EXPECT_EQ(CompileError("[!-a]"), 7);
    EXPECT_EQ(CompileError("[a-c-e]"), 7);
    EXPECT_EQ(CompileError("[a\\]"), 8);
    EXPECT_EQ(CompileError("[z-a]"), 9);
    EXPECT_EQ(CompileError("[a-\xE4]"), 9);
    // Escaped letters may serve as range ends, and a range of a single byte is allowed.
    EXPECT_EQ(CompileError("[\\a-\\c]"), -1);
    EXPECT_EQ(CompileError("[a-a]"), -1);
}

TEST(PatternMatcher, AFailedCompileMatchesNothing) {
    CPatternMatcher matcher("*");
    EXPECT_EQ(CompileError("[z-a]"), 9);
    try {
        // Assigning a bad pattern throws and discards the earlier '*'.
        matcher = "[z-a]";
        ADD_FAILURE() << "an inverted range compiled";
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        EXPECT_EQ(e->Errno(), 9);
        // The compile exception carries no extra text.
        EXPECT_STREQ(e->Extra(), "");
    }
    // After the failed compile the matcher matches nothing, not even the empty text, and
    // AllPossible is cleared.
    EXPECT_FALSE(matcher == "");
    EXPECT_FALSE(matcher == "z");
    EXPECT_FALSE(matcher.AllPossible());
}
