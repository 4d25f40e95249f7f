// The printed layout, and documents that survive being printed and parsed again.
#include <gtest/gtest.h>
#include <pktools/PkCp1252.h>

#include "PkXmlTestSupport.h"

namespace {

// Fixture whose m_Dir gives each test its own directory. Printed writes the element's document to
// out.xml and returns the file's raw bytes, so the expected strings below are compared byte for
// byte, including every "\r\n".
class PkXmlPrint : public ::testing::Test {
protected:
    // Prints the document of element and returns the bytes on disk.
    std::string Printed(const xercesc::DOMElement* element) {
        // PrintDocument prints the element's owner document rather than the element alone. That is
        // why the declaration and any nodes before the root appear in the output.
        PrintDocument(element, m_Dir / "out.xml");
        return CPkTestTempDir::ReadBytes(m_Dir / "out.xml");
    }
    CPkTestTempDir m_Dir;
};

// The layout: a declaration naming iso-8859-1 comes first, attributes are written with a space on
// each side of "=", children are indented by two spaces, and an element holding only text stays on
// one line.
TEST_F(PkXmlPrint, WritesTheFixedLayoutWithWindowsLineEnds) {
    auto* a = CPkXml::CreateXmlTree("a");
    CPkXmlTreeGuard guard(a);
    CPkXml::SetAttribute(a, "x", "1");
    CPkXml::CreateChild(a, "b", "t");
    // CreateChild stored "t" in marked form (see the text tests), yet the file shows plain "t", so
    // printing writes the unmarked text.
    EXPECT_EQ(Printed(a), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
                          "<a x = \"1\">\r\n"
                          "  <b>t</b>\r\n"
                          "</a>\r\n");
}

// Each level of nesting adds two spaces, so leaf at depth 3 gets six spaces. An element with
// neither children nor text is written as "<empty/>".
TEST_F(PkXmlPrint, EmptyElementsCloseThemselvesAndLevelsIndentByTwo) {
    auto* r = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(r);
    auto* outer = CPkXml::CreateChild(r, "outer");
    CPkXml::CreateChild(CPkXml::CreateChild(outer, "inner"), "leaf", "v");
    CPkXml::CreateChild(outer, "empty");
    EXPECT_EQ(Printed(r), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
                          "<r>\r\n"
                          "  <outer>\r\n"
                          "    <inner>\r\n"
                          "      <leaf>v</leaf>\r\n"
                          "    </inner>\r\n"
                          "    <empty/>\r\n"
                          "  </outer>\r\n"
                          "</r>\r\n");
}

// In attribute values all five special characters are escaped, apostrophe included. In the text
// only "&" needed escaping. Bytes above 0x7F pass through as single bytes, with no references.
TEST_F(PkXmlPrint, TextsAndValuesAreWrittenEscapedAndUnmarkedIn1252) {
    auto* r = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(r);
    CPkXml::SetAttribute(r, "q", "a\"b<c>&'");
    CPkXml::CreateChild(r, "t", "M\xFCller & S\xF6hne \x80");
    EXPECT_EQ(Printed(r), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
                          "<r q = \"a&quot;b&lt;c&gt;&amp;&apos;\">\r\n"
                          "  <t>M\xFCller &amp; S\xF6hne \x80</t>\r\n"
                          "</r>\r\n");
}

// Nodes that are not elements keep their order. The instruction before the root gets its own line
// plus an empty line. The comment is indented like a child. The CDATA section is indented, and its
// parent's closing tag follows on the same line.
TEST_F(PkXmlPrint, CommentsInstructionsAndSectionsKeepTheirPlace) {
    CParsedXml doc(m_Dir, "<?pi data?><r><!--note--><s><![CDATA[a<b&c]]></s></r>", "in.xml");
    EXPECT_EQ(Printed(doc.Root()), "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
                                   "<?pi data?>\r\n"
                                   "\r\n"
                                   "<r>\r\n"
                                   "  <!--note-->\r\n"
                                   "  <s>\r\n"
                                   "    <![CDATA[a<b&c]]></s>\r\n"
                                   "</r>\r\n");
}

// Round trip: UTF-8 input with an entity in an attribute, spaces around a text, a CDATA section,
// an empty element and a doubly escaped ampersand. After printing in the 8-bit code page and
// parsing again, it must give the same TreePicture.
TEST_F(PkXmlPrint, AParsedDocumentPrintsAndParsesBackToTheSameTree) {
    const char* source = "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<order id='7' name='Gr\xC3\xB6\xC3\x9F"
                         "e &amp; Co'>\n"
                         "  <line n='1'>  Stra\xC3\x9F"
                         "e 5 \xE2\x82\xAC </line>\n"
                         "  <line n='2'><![CDATA[x<y&z]]></line>\n"
                         "  <empty/><text>AT&amp;amp;T &lt;ok&gt;</text>\n"
                         "</order>";
    CParsedXml first(m_Dir, source, "first.xml");
    PrintDocument(first.Root(), m_Dir / "second.xml");
    CParsedXml second(m_Dir, CPkTestTempDir::ReadBytes(m_Dir / "second.xml"), "second.xml");
    // TreePicture compares trimmed texts, so the indentation the printer adds does not count as a
    // difference.
    EXPECT_EQ(TreePicture(second.Root()), TreePicture(first.Root()));
    // The first parse resolved "&amp;" into a single "&". The print escaped it again, and the
    // second parse resolved it once more.
    EXPECT_EQ(CPkXml::GetAttribute(second.Root(), "name"), "Größe & Co"_cp);
    // "&amp;amp;" in the source is the text "&amp;" after parsing. It survives only because the
    // printer escaped its "&" again.
    EXPECT_EQ(CPkXml::GetText(CPkXml::GetChild(second.Root(), "text")), "AT&amp;T <ok>");
    // Starting after the first line element, GetNextChild finds the second one. Its CDATA content
    // comes back with "<" and "&" as literal characters.
    EXPECT_EQ(
        CPkXml::GetText(CPkXml::GetNextChild(second.Root(), CPkXml::GetChild(second.Root(), "line"), "line")),
        "x<y&z");
}

// Characters the code page cannot hold become decimal references in the attribute, the text and
// the former CDATA content. The section is written as plain text. The character beyond 65536 gets
// one reference, not one per UTF-16 half.
TEST_F(PkXmlPrint, CharactersOutside1252AreKeptAsReferences) {
    // "Łódź" and a character beyond the first 65536, in a text, a value and a section.
    const std::string city = "\xC5\x81\xC3\xB3"
                             "d\xC5\xBA \xF0\x9F\x98\x80";
    CParsedXml doc(m_Dir, "<r c='" + city + "'><t>" + city + "</t><s><![CDATA[" + city + "]]></s></r>",
                   "utf8.xml");
    std::string printed = Printed(doc.Root());
    // find is used instead of full equality, and a failure streams the whole printed file for
    // diagnosis.
    EXPECT_NE(printed.find("<r c = \"&#321;\xF3"
                           "d&#378; &#128512;\">"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("<t>&#321;\xF3"
                           "d&#378; &#128512;</t>"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("<s>&#321;\xF3"
                           "d&#378; &#128512;</s>"),
              std::string::npos)
        << printed;
}

// Element names get no references: a name outside the code page makes PrintFile throw a CPkString
// that carries the file path and shows the name as "?".
TEST_F(PkXmlPrint, ANameThat1252CannotHoldStopsThePrint) {
    CParsedXml doc(m_Dir, "<r><\xC5\x81/></r>", "name.xml");
    std::string path = m_Dir / "out.xml";
    // PrintFile is called on an open CPkFile directly so that ThrownMessage can catch the throw.
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::text);
    EXPECT_EQ(ThrownMessage([&] { CPkXml::PrintFile(file, doc.Root(), 0); }),
              "XML Fehler: " + path + ":\nName ? ist in iso-8859-1 nicht darstellbar\n");
}

// A control byte such as 0x01 cannot be written in XML 1.0 even as a reference, so printing throws
// a message naming the byte in hex.
TEST_F(PkXmlPrint, AControlCharacterStopsThePrint) {
    auto* r = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(r);
    CPkXml::CreateChild(r, "t", "a\x01z");
    std::string path = m_Dir / "out.xml";
    CPkFile file(path.c_str(), CPkFile::write | CPkFile::create | CPkFile::text);
    EXPECT_EQ(ThrownMessage([&] { CPkXml::PrintFile(file, r, 0); }),
              "XML Fehler: " + path + ":\nSteuerzeichen 0x01 ist in XML 1.0 nicht darstellbar\n");
}

// "]]>" inside a CDATA section would end it early, so the printer must split it. The check only
// requires that the parsed-back sections, joined together, give the original value.
TEST_F(PkXmlPrint, ASectionEndInsideASectionIsSplitAcrossTwoSections) {
    auto* r = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(r);
    // The section is created through the DOM directly, bypassing CreateChild's marking, so the raw
    // "a]]>b" reaches the printer.
    r->appendChild(r->getOwnerDocument()->createCDATASection(pkxml::CXmlChars("a]]>b")));
    PrintDocument(r, m_Dir / "cdata.xml");
    CParsedXml back(m_Dir, CPkTestTempDir::ReadBytes(m_Dir / "cdata.xml"), "back.xml");
    std::string content;
    // All CDATA children are joined, so the test does not depend on how many sections the split
    // produced.
    for (auto* node = back.Root()->getFirstChild(); node; node = node->getNextSibling())
        if (node->getNodeType() == xercesc::DOMNode::CDATA_SECTION_NODE)
            content += CPkXml::FromDOMString(node->getNodeValue());
    EXPECT_EQ(content, "a]]>b");
}

// Values set through CreateChild and SetAttribute are stored marked. The texts cover an already
// escaped look-alike, bytes 0x80–0x9F and 0xFF, the five special characters and a double space.
TEST_F(PkXmlPrint, ABuiltTreePrintsAndParsesBackToTheSameTexts) {
    auto* r = CPkXml::CreateXmlTree("r");
    CPkXmlTreeGuard guard(r);
    const char* texts[] = {"&lt; stays", "\x80 \x81 \x8D \x9F \xFF", "\"'<>&", "a  b"};
    for (const char* text : texts) {
        auto* e = CPkXml::CreateChild(r, "e", text);
        CPkXml::SetAttribute(e, "v", text);
    }
    PrintDocument(r, m_Dir / "built.xml");
    CParsedXml back(m_Dir, CPkTestTempDir::ReadBytes(m_Dir / "built.xml"), "back.xml");
    // Both pictures use GetText, which unmarks, so the built (marked) tree can be compared with
    // the parsed (unmarked) one.
    EXPECT_EQ(TreePicture(back.Root()), TreePicture(r));
    // "&lt; stays" comes back literally, not unescaped to "<"; GetChildText reads the first "e"
    // element.
    EXPECT_EQ(CPkXml::GetChildText(back.Root(), "e"), texts[0]);
}

} // namespace
