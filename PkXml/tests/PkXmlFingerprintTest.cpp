// Fingerprints: what enters them, and their creation and check on real files.
#include <gtest/gtest.h>

#include "PkXmlCApi.h"
#include "PkXmlTestSupport.h"

namespace {

// The root carries fingerprint and kind attributes, which the tests below show do not enter the
// print.
const std::string kDocument = "<r fingerprint='old' kind='x'><a n='1'>text<b>deep</b></a><c/></r>";

class PkXmlFingerprint : public ::testing::Test {
protected:
    // Parses the bytes in the temporary directory and returns the 64-character print of the root.
    std::string PrintOf(const std::string& bytes) {
        CParsedXml doc(m_Dir, bytes);
        return static_cast<const char*>(CPkXml::CreateFingerPrint(doc.Root(), true));
    }
    // Writes the document to path and stores its fingerprint there.
    int Signed(const std::string& path) {
        CPkTestTempDir::WriteBytes(path, kDocument);
        return m_Api.CreateFingerprint(path.c_str());
    }
    CPkTestTempDir m_Dir;
    CPkXmlCApi m_Api;
};

TEST_F(PkXmlFingerprint, ARootWithoutChildElementsGivesOnlyA) {
    // With no child elements, the root's attribute and text play no part, and the print stays all
    // 'a'.
    EXPECT_EQ(PrintOf("<r x='1'>text</r>"), std::string(64, 'a'));
    EXPECT_EQ(CPkXml::CreateFingerPrint(nullptr, false), std::string(64, 'a').c_str());
}

TEST_F(PkXmlFingerprint, ATextOfOneCharacterAddsItSixtyFourTimes) {
    unsigned char accumulator[64] = {};
    // A zeroed accumulator is unchanged by an empty text, and "a" then adds 'a' at all 64
    // positions.
    CPkXmlTestAccess::AddToFingerPrint(accumulator, "");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(accumulator), 64), std::string(64, '\0'));
    CPkXmlTestAccess::AddToFingerPrint(accumulator, "a");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(accumulator), 64), std::string(64, 'a'));
    // The byte sum wraps at 256.
    CPkXmlTestAccess::AddToFingerPrint(accumulator, "\xF0");
    // 0x61 + 0xF0 = 0x151, which wraps to 0x51.
    EXPECT_EQ(accumulator[63], static_cast<unsigned char>('a' + 0xF0 - 256));
}

TEST_F(PkXmlFingerprint, LongTextsAreCutAndShortOnesRepeated) {
    unsigned char once[64] = {}, twice[64] = {};
    std::string text = "abc";
    CPkXmlTestAccess::AddToFingerPrint(once, text.c_str());
    CPkXmlTestAccess::AddToFingerPrint(twice, (std::string(64, 'a') + "zzz").c_str());
    EXPECT_EQ(once[0], 'a');
    EXPECT_EQ(once[1], 'b');
    // A short text repeats, once[i] = text[i % 3]. In twice, only the first 64 characters count,
    // so "zzz" is cut off.
    EXPECT_EQ(once[63], 'a'); // 63 % 3 == 0
    EXPECT_EQ(std::string(reinterpret_cast<char*>(twice), 64), std::string(64, 'a'));
}

TEST_F(PkXmlFingerprint, EveryDescendantCountsButTheRootItselfDoesNot) {
    std::string base = PrintOf(kDocument);
    EXPECT_EQ(base.size(), 64u);
    // Every character of the print comes from the 36 lowercase letters and digits.
    for (char c : base)
        EXPECT_NE(std::string("abcdefghijklmnopqrstuvwxyz0123456789").find(c), std::string::npos);
    // Different root attributes and root text leave the print unchanged.
    EXPECT_EQ(PrintOf("<r other='y'>root text<a n='1'>text<b>deep</b></a><c/></r>"), base);
    // Each of these changes a different thing: a descendant's text case, an attribute value, an
    // attribute name, a child tag, an extra child.
    EXPECT_NE(PrintOf("<r><a n='1'>text<b>Deep</b></a><c/></r>"), base);
    EXPECT_NE(PrintOf("<r><a n='2'>text<b>deep</b></a><c/></r>"), base);
    EXPECT_NE(PrintOf("<r><a m='1'>text<b>deep</b></a><c/></r>"), base);
    EXPECT_NE(PrintOf("<r><a n='1'>text<b>deep</b></a><d/></r>"), base);
    EXPECT_NE(PrintOf("<r><a n='1'>text<b>deep</b></a><c/><c/></r>"), base);
}

TEST_F(PkXmlFingerprint, CreatedFingerprintsCheckAndSurviveAnotherPrint) {
    std::string path = m_Dir / "signed.xml";
    ASSERT_EQ(Signed(path), PKXML_OK);
    std::string written = CPkTestTempDir::ReadBytes(path);
    // The file is rewritten with an iso-8859-1 declaration and CRLF before the root.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<r", 0), 0u);
    EXPECT_NE(written.find("fingerprint = \"" + PrintOf(kDocument) + "\""), std::string::npos);
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_OK);

    // Signing again gives identical bytes, so the old fingerprint attribute is replaced, not added
    // to.
    ASSERT_EQ(m_Api.CreateFingerprint(path.c_str()), PKXML_OK);
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), written);
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_OK);
}

TEST_F(PkXmlFingerprint, ChangedFilesFailTheCheck) {
    std::string path = m_Dir / "signed.xml";
    ASSERT_EQ(Signed(path), PKXML_OK);
    std::string signedBytes = CPkTestTempDir::ReadBytes(path);
    std::string changed = signedBytes;
    // Changing the text of a descendant breaks the check.
    changed.replace(changed.find("deep"), 4, "DEEP");
    CPkTestTempDir::WriteBytes(path, changed);
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_ERR_FINGERPRINT);
    changed = signedBytes;
    changed.replace(changed.find("kind = \"x\""), 10, "kind = \"z\"");
    CPkTestTempDir::WriteBytes(path, changed);
    // A changed root attribute still passes, because root attributes do not enter the print.
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_OK);
    // A file with no fingerprint attribute fails the check.
    CPkTestTempDir::WriteBytes(path, "<r><a/></r>");
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_ERR_FINGERPRINT);
}

TEST_F(PkXmlFingerprint, BadFilesGiveCodesAndLeaveTheFileAlone) {
    // An empty or null path is refused before any file is read.
    EXPECT_EQ(m_Api.CreateFingerprint(""), PKXML_ERR_NO_FILE);
    EXPECT_EQ(m_Api.CheckFingerprint(nullptr), PKXML_ERR_NO_FILE);
    std::string path = m_Dir / "broken.xml";
    CPkTestTempDir::WriteBytes(path, "<r><a></r>");
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_Api.CreateFingerprint(path.c_str()), PKXML_ERR_MESSAGE);
    EXPECT_EQ(m_Api.CheckFingerprint(path.c_str()), PKXML_ERR_MESSAGE);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.rfind("XML Parser: \n" + path + "\nXML fataler Fehler: Zeile 1, Spalte 9\n", 0), 0u);
    // A failed parse leaves the file untouched and no extra file in the directory.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), "<r><a></r>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.Path()), {}), 1);
}

TEST_F(PkXmlFingerprint, AFileThatCannotBeWrittenAgainStaysAsItWas) {
    std::string path = m_Dir / "utf8.xml";
    // The file parses, but writing it back fails because 1252 cannot hold this tag.
    const std::string bytes = "<r><a>x</a><\xC5\x81>y</\xC5\x81></r>"; // a tag 1252 cannot hold
    CPkTestTempDir::WriteBytes(path, bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_Api.CreateFingerprint(path.c_str()), PKXML_ERR_MESSAGE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nicht darstellbar"), std::string::npos);
    // The original bytes survive and no temporary file is left behind.
    EXPECT_EQ(CPkTestTempDir::ReadBytes(path), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.Path()), {}), 1);
}

} // namespace
