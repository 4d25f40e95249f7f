// Parsing real files: the messages of broken and hostile files, never a crash.
#include <gtest/gtest.h>

#include "PkXmlTestSupport.h"

namespace {

class PkXmlParse : public ::testing::Test {
protected:
    // Writes the bytes to in.xml and returns the thrown message; a file that parses gives an empty
    // string.
    std::string ParseMessage(const std::string& bytes) {
        std::string path = m_Dir / "in.xml";
        CPkTestTempDir::WriteBytes(path, bytes);
        // The tree is released at once, so a successful parse leaves nothing allocated.
        return ThrownMessage([&] { CPkXml::ReleaseTree(CPkXml::ParseXmlFile(path.c_str())); });
    }
    CPkTestTempDir m_Dir;
};

TEST_F(PkXmlParse, MalformedFilesGiveTheParserMessageWithLineAndColumn) {
    std::string path = m_Dir / "in.xml";
    // The message gives the path, the line and column of the fault, then the parser's own text.
    EXPECT_EQ(ParseMessage("<a>\n<b></a>"),
              "XML Parser: \n" + path + "\nXML fataler Fehler: Zeile 2, Spalte 6\nexpected end of tag 'b'\n");
    EXPECT_EQ(ParseMessage(""), "XML Parser: \n" + path +
                                    "\nXML fataler Fehler: Zeile 1, Spalte 1\ninvalid document structure\n");
    // In order: an unclosed tag, a mismatched end tag, a duplicate attribute, an undefined entity,
    // two roots, an invalid byte after a UTF-8 byte order mark, and an unknown encoding.
    for (const char* broken : {"<a", "<a></b>", "<a x='1' x='2'/>", "<a>&undefined;</a>", "<a/><b/>",
                               "\xEF\xBB\xBF<a>\xFF</a>", "<?xml version='1.0' encoding='bogus'?><a/>"})
        EXPECT_EQ(ParseMessage(broken).rfind("XML Parser: \n" + path + "\nXML fataler Fehler: Zeile ", 0), 0u)
            << broken;
}

TEST_F(PkXmlParse, AMissingFileIsNamed) {
    std::string path = m_Dir / "missing.xml";
    // A missing file gets the "XML Fehler" header and a 1252 message instead of the parser's.
    EXPECT_EQ(ThrownMessage([&] { CPkXml::ParseXmlFile(path.c_str()); }), "XML Fehler: " + path +
                                                                              ":\nDatei kann nicht ge\xF6"
                                                                              "ffnet werden\n");
    // A directory in place of a file fails with the same header.
    EXPECT_EQ(ThrownMessage([&] { CPkXml::ParseXmlFile(m_Dir.Path().c_str()); }).rfind("XML Fehler: ", 0),
              0u);
}

TEST_F(PkXmlParse, NothingOutsideTheFileIsRead) {
    std::string secret = m_Dir / "secret.txt";
    CPkTestTempDir::WriteBytes(secret, "SECRET");
    // The external entity points at a real file, so the parse must fail rather than pull that
    // file's content into the text.
    std::string withEntity = "<!DOCTYPE a [<!ENTITY s SYSTEM 'file://" + secret + "'>]><a>&s;</a>";
    EXPECT_NE(ParseMessage(withEntity).find("XML fataler Fehler"), std::string::npos);
    // An external DTD is not loaded, so its absence is no error.
    CParsedXml doc(m_Dir, "<!DOCTYPE a SYSTEM 'file:///nonexistent/a.dtd'><a>x</a>");
    EXPECT_EQ(CPkXml::GetText(doc.Root()), "x");
}

TEST_F(PkXmlParse, InternalEntitiesBecomePartOfTheText) {
    CParsedXml doc(m_Dir, "<!DOCTYPE a [<!ENTITY e 'middle'>]><a>one &e; two</a>");
    // The parser expands an internal entity into the text, which GetText returns unchanged because
    // it is not marked.
    EXPECT_EQ(CPkXml::GetText(doc.Root()), "one middle two");
}

TEST_F(PkXmlParse, EntityExpansionIsBounded) {
#ifdef __SANITIZE_ADDRESS__
    // Reaching the bound takes the parser 50000 entity readers, over a minute under the
    // sanitizer's allocator; the plain build runs this case.
    GTEST_SKIP();
#endif
    // Ten levels of ten references each would expand to 10^10 characters.
    std::string bomb = "<!DOCTYPE a [<!ENTITY e0 'xxxxxxxxxx'>";
    // Each entity e1 to e9 holds ten references to the entity one level below it.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY e" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            bomb += "&e" + std::to_string(i - 1) + ";";
        bomb += "'>";
    }
    bomb += "]><a>&e9;</a>";
    // The parse must fail instead of expanding the text.
    EXPECT_NE(ParseMessage(bomb).find("XML fataler Fehler"), std::string::npos);
}

TEST_F(PkXmlParse, TooDeeplyNestedFilesAreRefused) {
    // One level deeper than the limit.
    int depth = CPkXml::MaxDepth() + 1;
    std::string deep;
    for (int i = 0; i < depth; ++i)
        deep += "<a>";
    for (int i = 0; i < depth; ++i)
        deep += "</a>";
    EXPECT_NE(ParseMessage(deep).find("tiefer als 2000 Ebenen"), std::string::npos);
    // Dropping the first "<a>" and the last "</a>" leaves exactly the maximum depth, which must
    // parse without a message.
    EXPECT_EQ(ParseMessage(deep.substr(3, deep.size() - 7)), "");
}

TEST_F(PkXmlParse, GetFingerPrintReadsTheUnmarkedRootAttribute) {
    // The root's fingerprint attribute is marked, and GetFingerPrint strips the marker and decodes
    // the hex digits, giving "ab".
    CParsedXml doc(m_Dir, "<r fingerprint='~PkXml~6162'><c/></r>");
    CPkString print;
    CPkXml::GetFingerPrint(doc.Path().c_str(), print);
    EXPECT_EQ(print, "ab");
    // A missing file throws a non-empty message.
    EXPECT_NE(ThrownMessage([&] { CPkXml::GetFingerPrint((m_Dir / "none").c_str(), print); }), "");
}

} // namespace
