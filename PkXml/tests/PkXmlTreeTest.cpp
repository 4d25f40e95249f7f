// Finding elements and building trees.
#include <gtest/gtest.h>

#include "PkXmlTestSupport.h"

namespace {

// Gives "null" for a missing element so that failed comparisons stay readable.
std::string Tag(const xercesc::DOMElement* element) {
    return element ? std::string(CPkXml::FromDOMString(element->getTagName())) : "null";
}

class PkXmlTree : public ::testing::Test {
protected:
    CPkTestTempDir m_Dir;
    // m_Doc uses m_Dir, so m_Dir must stay declared first. The text, the comment and the nested x
    // check that non-element nodes and grandchildren are skipped.
    CParsedXml m_Doc{m_Dir, "<r><a n='1'><x>deep</x></a>text<b/><a n='2'/><!-- c --><a n='3'/></r>"};
};

// The match is exact and case-sensitive and covers direct children only. A null parent gives null.
TEST_F(PkXmlTree, GetChildFindsTheFirstChildWithExactlyThatTag) {
    EXPECT_EQ(CPkXml::GetAttribute(CPkXml::GetChild(m_Doc.Root(), "a"), "n"), "1");
    EXPECT_EQ(CPkXml::GetChild(m_Doc.Root(), "A"), nullptr);
    EXPECT_EQ(CPkXml::GetChild(m_Doc.Root(), "x"), nullptr); // a grandchild
    EXPECT_EQ(CPkXml::GetChild(nullptr, "a"), nullptr);
}

TEST_F(PkXmlTree, GetNextChildWalksSiblingsWithTheTag) {
    std::string seen;
    // A null previous child starts at the parent's first child. Later calls pass a null parent and
    // continue from the previous match.
    for (auto* a = CPkXml::GetNextChild(m_Doc.Root(), nullptr, "a"); a;
         a = CPkXml::GetNextChild(nullptr, a, "a"))
        seen += CPkXml::GetAttribute(a, "n");
    EXPECT_EQ(seen, "123");
    auto* first = CPkXml::GetChild(m_Doc.Root(), "a");
    // Starting after the first a, the next element tagged b is found.
    EXPECT_EQ(Tag(CPkXml::GetNextChild(m_Doc.Root(), first, "b")), "b");
    EXPECT_EQ(CPkXml::GetNextChild(m_Doc.Root(), nullptr, ""), nullptr);
    EXPECT_EQ(CPkXml::GetNextChild(m_Doc.Root(), nullptr, nullptr), nullptr);
    EXPECT_EQ(CPkXml::GetNextChild(nullptr, nullptr, "a"), nullptr);
}

TEST_F(PkXmlTree, GetPathChildFollowsTheNamesAndStopsAtTheFirstMiss) {
    EXPECT_EQ(CPkXml::GetText(CPkXml::GetPathChild(m_Doc.Root(), "a/x")), "deep");
    EXPECT_EQ(CPkXml::GetPathChild(m_Doc.Root(), "a/y"), nullptr);
    EXPECT_EQ(CPkXml::GetPathChild(m_Doc.Root(), "y/x"), nullptr);
    // The empty step between the slashes matches nothing, so the path fails. An empty path returns
    // the start element itself.
    EXPECT_EQ(CPkXml::GetPathChild(m_Doc.Root(), "a//x"), nullptr);
    EXPECT_EQ(CPkXml::GetPathChild(m_Doc.Root(), ""), m_Doc.Root());
}

// InsertChild puts the new element before the given node. The numeric CreateChild writes "42".
// ImportXmlTree copies the whole tree into the other document and appends it under other. A null
// target or a null parent gives null.
TEST(PkXmlBuild, CreateInsertAndImportKeepTheOrderGiven) {
    auto* root = CPkXml::CreateXmlTree("root");
    CPkXmlTreeGuard guard(root);
    auto* last = CPkXml::CreateChild(root, "last", "1");
    CPkXml::CreateChild(root, "number", 42L);
    CPkXml::InsertChild(root, last, "first");
    EXPECT_EQ(TreePicture(root), "root '' [first '' []last '1' []number '42' []]");

    auto* other = CPkXml::CreateXmlTree("other");
    CPkXmlTreeGuard otherGuard(other);
    auto* copy = CPkXml::ImportXmlTree(other, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOwnerDocument(), other->getOwnerDocument());
    EXPECT_EQ(TreePicture(other), "other '' [" + TreePicture(root) + "]");
    EXPECT_EQ(CPkXml::ImportXmlTree(nullptr, root), nullptr);
    EXPECT_EQ(CPkXml::CreateChild(nullptr, "x"), nullptr);
}

// The reference node must be a direct child of the parent. inner belongs to a, so the DOM's
// NOT_FOUND_ERR comes back as a thrown message.
TEST(PkXmlBuild, InsertingBeforeANodeOfAnotherParentIsAMessage) {
    auto* root = CPkXml::CreateXmlTree("root");
    CPkXmlTreeGuard guard(root);
    auto* a = CPkXml::CreateChild(root, "a");
    auto* inner = CPkXml::CreateChild(a, "inner");
    EXPECT_EQ(ThrownMessage([&] { CPkXml::InsertChild(root, inner, "x"); }), "XML DOM Fehler: NOT_FOUND_ERR");
}

} // namespace
