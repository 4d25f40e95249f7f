// Escaping, "Pell" marking and the code page of texts and attributes.
#include <gtest/gtest.h>
#include <pktools/PkCp1252.h>

#include "PkXmlTestSupport.h"

namespace {

// Each test gets a fresh root that TearDown releases.
class PkXmlText : public ::testing::Test {
protected:
    void SetUp() override { m_pRoot = CPkXml::CreateXmlTree("root"); }
    void TearDown() override { CPkXml::ReleaseTree(m_pRoot); }
    xercesc::DOMElement* m_pRoot = nullptr;
};

// true escapes the five characters and false unescapes them. Both empty and null input give "".
TEST(PkXmlEscaping, EscapesTheFiveSpecialCharacters) {
    EXPECT_STREQ(CPkXml::ConvertString("a\"b&c'd<e>f", true), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
    EXPECT_STREQ(CPkXml::ConvertString("a&quot;b&amp;c&apos;d&lt;e&gt;f", false), "a\"b&c'd<e>f");
    EXPECT_STREQ(CPkXml::ConvertString("", true), "");
    EXPECT_STREQ(CPkXml::ConvertString(nullptr, false), "");
}

TEST(PkXmlEscaping, UnescapingUndoesEachReferenceOnce) {
    // Each reference is undone once: "&amp;lt;" becomes "&lt;", not "<". Unknown or unterminated
    // references stay as written. The loop checks that escaping and then unescaping gives back the
    // input.
    EXPECT_STREQ(CPkXml::ConvertString("&amp;lt;", false), "&lt;");
    EXPECT_STREQ(CPkXml::ConvertString("& &x; &amp", false), "& &x; &amp");
    for (const char* text : {"&lt;", "&amp;amp;", "R&D <b>", "\"'"})
        EXPECT_STREQ(CPkXml::ConvertString(CPkXml::ConvertString(text, true), false), text) << text;
}

TEST(PkXmlPell, MarksWithHexDigitsAndLeavesUnmarkedTextsAlone) {
    // The marker is followed by two hex digits per byte: "AB" is 0x41 0x42, which gives
    // "~PkXml~4142".
    EXPECT_STREQ(CPkXmlTestAccess::PellEncode("AB"), "~PkXml~4142");
    EXPECT_STREQ(CPkXmlTestAccess::PellEncode(""), "~PkXml~");
    EXPECT_STREQ(CPkXmlTestAccess::PellDecode("~PkXml~4142"), "AB");
    // Decoding acts only when the text begins with the marker; otherwise it is returned unchanged.
    EXPECT_STREQ(CPkXmlTestAccess::PellDecode("4142"), "4142");
    EXPECT_STREQ(CPkXmlTestAccess::PellDecode("x~PkXml~41"), "x~PkXml~41");
    EXPECT_STREQ(CPkXmlTestAccess::PellDecode(CPkXmlTestAccess::PellEncode("Größe €"_cp)), "Größe €"_cp);
}

// CreateChild stores the text marked, with the marker at position 0, even for an empty text;
// GetText gives back exactly what was passed in.
TEST_F(PkXmlText, SetTextStoresAMarkedTextAndGetTextReturnsTheTextGiven) {
    for (const char* text : {"plain", "R&D <tag> \"q\" 'a'", "&amp;lt;", "Straße 1 – €"_cp, ""}) {
        auto* element = CPkXml::CreateChild(m_pRoot, "e", text);
        CPkString stored = CPkXml::FromDOMString(element->getFirstChild()->getNodeValue());
        EXPECT_EQ(stored.Find("~PkXml~"), 0) << stored;
        EXPECT_STREQ(CPkXml::GetText(element), text);
    }
}

// Only the element's direct text nodes are read, not the text of inner. "  one" and "two  " yield
// "one two". A null element or a missing child yields "".
TEST_F(PkXmlText, GetTextJoinsDirectTextsAndTrims) {
    auto* element = CPkXml::CreateChild(m_pRoot, "e");
    auto* document = m_pRoot->getOwnerDocument();
    element->appendChild(document->createTextNode(pkxml::CXmlChars("  one")));
    CPkXml::CreateChild(element, "inner", "hidden");
    element->appendChild(document->createTextNode(pkxml::CXmlChars("two  ")));
    EXPECT_STREQ(CPkXml::GetText(element), "one two");
    EXPECT_STREQ(CPkXml::GetText(nullptr), "");
    EXPECT_STREQ(CPkXml::GetChildText(m_pRoot, "e"), "one two");
    EXPECT_STREQ(CPkXml::GetChildText(m_pRoot, "missing"), "");
}

// SetAttribute stores PellEncode of the raw value without escaping "&", and GetAttribute decodes
// it. A missing attribute or a null element reads as "". Setting on null does nothing.
TEST_F(PkXmlText, AttributesAreMarkedButNotEscaped) {
    CPkXml::SetAttribute(m_pRoot, "name", "M\xFCller & Co");
    CPkString stored = CPkXml::FromDOMString(m_pRoot->getAttribute(pkxml::CXmlChars("name")));
    EXPECT_STREQ(stored, CPkXmlTestAccess::PellEncode("M\xFCller & Co"));
    EXPECT_STREQ(CPkXml::GetAttribute(m_pRoot, "name"), "M\xFCller & Co");
    EXPECT_STREQ(CPkXml::GetAttribute(m_pRoot, "missing"), "");
    EXPECT_STREQ(CPkXml::GetAttribute(nullptr, "name"), "");
    CPkXml::SetAttribute(nullptr, "name", "ignored");
}

TEST_F(PkXmlText, GetAttributeBoolReadsTheMarkedValue) {
    CPkXml::SetAttribute(m_pRoot, "flag", "1");
    // The stored text "~PkXml~31" does not begin with a number, so it reads as false.
    EXPECT_FALSE(CPkXml::GetAttributeBool(m_pRoot, "flag"));
    // Set through the DOM, this value is unmarked, so "TRUE" reads as true. A missing attribute
    // reads as false.
    m_pRoot->setAttribute(pkxml::CXmlChars("raw"), pkxml::CXmlChars("TRUE"));
    EXPECT_TRUE(CPkXml::GetAttributeBool(m_pRoot, "raw"));
    EXPECT_FALSE(CPkXml::GetAttributeBool(m_pRoot, "missing"));
}

// DOM exceptions reach callers as a thrown CPkString naming the DOM error code, but CreateXmlTree
// reports an invalid root name by returning null.
TEST_F(PkXmlText, InvalidNamesAreThrownAsMessages) {
    EXPECT_EQ(ThrownMessage([&] { CPkXml::SetAttribute(m_pRoot, "bad name", "v"); }),
              "XML DOM Fehler: INVALID_CHARACTER_ERR");
    EXPECT_EQ(ThrownMessage([&] { CPkXml::CreateChild(m_pRoot, "1x"); }),
              "XML DOM Fehler: INVALID_CHARACTER_ERR");
    EXPECT_EQ(CPkXml::CreateXmlTree("<no>"), nullptr);
}

// CXmlChars and FromDOMString convert between code page bytes and DOM strings; the text survives
// the round trip unchanged, and null converts to "".
TEST(PkXmlCodePage, TextsCrossTheParserIn1252) {
    const char* text = "äöüß ÄÖÜ € „quoted“ – ‰"_cp;
    auto* root = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(root);
    root->setAttribute(pkxml::CXmlChars("a"), pkxml::CXmlChars(text));
    EXPECT_STREQ(CPkXml::FromDOMString(root->getAttribute(pkxml::CXmlChars("a"))), text);
    EXPECT_STREQ(CPkXml::FromDOMString(nullptr), "");
}

TEST(PkXmlCodePage, CharactersOutside1252BecomeQuestionMarks) {
    const XMLCh text[] = {0x41, 0x0141, 0xD83D, 0xDE00, 0x42, 0};
    // The unit outside the code page and the surrogate pair each become a single '?', so five
    // units yield four characters.
    EXPECT_STREQ(CPkXml::FromDOMString(text), "A??B");
}

// Nothing is logged while verbose is off, so the first conversion prints nothing. writeChars logs
// its call and then writes the bytes themselves, which is the trailing "xyz".
TEST(PkXmlMessages, VerboseModeLogsConversions) {
    const XMLCh text[] = {0x61, 0x62, 0};
    testing::internal::CaptureStdout();
    CPkXml::FromDOMString(text);
    CPkXml::setVerbose(true);
    CPkXml::FromDOMString(text);
    CPkXml::writeChars(reinterpret_cast<const unsigned char*>("xyz"), 3);
    // Verbose is switched off again so that later tests produce no log.
    CPkXml::setVerbose(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "konvertiere Xerces DOM String der L\xC3\xA4nge 2\nkonvertierter String: ab\n"
              "CPkXml::writeChars xyz 3\nxyz");
}

} // namespace
