/*
 * Tests how CPkException composes its message, the Errno of numbered and text exceptions, and
 * CPkTools' message tables by code and language. The static Throw raises exceptions as pointers,
 * and a guard holds each one for the catch block.
 */
#include <pktools/pktools.h>

#include <gtest/gtest.h>

TEST(PkException, MessageIsComposedOnceWithTheExtraText) {
    try {
        CPkException::Throw(13, "x.dbf");
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        // Message joins the code's text and the extra text with ' - '; a second call returns the
        // same text.
        EXPECT_STREQ(e->Message(), "Datei kann nicht ge\xF6" "ffnet werden - x.dbf");
        EXPECT_STREQ(e->Message(), "Datei kann nicht ge\xF6" "ffnet werden - x.dbf");
        EXPECT_EQ(e->Errno(), 13);
    }
}

TEST(PkException, TextExceptionsAndUnknownCodes) {
    try {
        CPkException::Throw("Kaputt", "a - b");
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        EXPECT_STREQ(e->Message(), "Kaputt - a - b");
        EXPECT_STREQ(e->Message(), "Kaputt - a - b");
        // Text exceptions carry Errno -1.
        EXPECT_EQ(e->Errno(), -1);
    }
    // Codes outside the table, whether too high or negative, give one fixed text.
    EXPECT_STREQ(CPkTools::Message(99), "undefinierte Fehlernummer");
    EXPECT_STREQ(CPkTools::Message(-3), "undefinierte Fehlernummer");
}

TEST(PkException, LanguagesSelectTheTable) {
    CPkTools::Language(CPkTools::english);
    EXPECT_STREQ(CPkTools::Message(13), "Cannot open file");
    CPkTools::Language(static_cast<CPkTools::language>(5));
    // An unknown language value gives empty texts.
    EXPECT_STREQ(CPkTools::Message(13), "");
    // German is set back so later tests see German texts.
    CPkTools::Language(CPkTools::german);
    // The German texts are code page 1252 bytes, not UTF-8.
    EXPECT_STREQ(CPkTools::Message(19), "CPkArray : ung\xFCltiger Index");
}
