// Reading values by query path through the plain functions.
#include <gtest/gtest.h>

#include "PkXmlCApi.h"
#include "PkXmlTestSupport.h"

namespace {

// Three items, two of which share id 7, so conditions pick the first match. Only the first item
// has a price. One note element is empty and the other holds only a space.
const char kOrder[] = "<order no='17'>"
                      "<item id='5' kind='a'><name>first</name><price>1</price></item>"
                      "<item id='7' kind='b'><name>second</name></item>"
                      "<item id='7' kind='c'><name>third</name><empty/></item>"
                      "<note/><note> </note>"
                      "</order>";

// SetUp writes kOrder to a file and opens a handle on it; the ASSERT stops the test when that
// fails. TearDown frees the handle again.
class PkXmlQuery : public ::testing::Test {
protected:
    void SetUp() override {
        m_Path = m_Dir / "order.xml";
        CPkTestTempDir::WriteBytes(m_Path, kOrder);
        ASSERT_EQ(m_Api.CreateHandle(m_Path.c_str(), &m_pHandle, nullptr), PKXML_OK);
    }
    void TearDown() override { m_Api.FreeHandle(m_pHandle); }

    // Runs the query into `count` buffers of `length` bytes; the values land in m_Values.
    int Get(const char* query, int mode = PKXML_MODE_TEXT, const char* attribute = nullptr, int count = 4,
            int length = 32) {
        // Every buffer is prefilled with '#' so that tests can see which bytes the call wrote.
        // length includes the terminating NUL.
        m_Storage.assign(count, std::string(length, '#'));
        std::vector<char*> buffers;
        for (std::string& buffer : m_Storage)
            buffers.push_back(buffer.data());
        // rc is the number of values, or a negative PKXML_ERR code. m_Values is filled only for a
        // positive rc, and never past count.
        int rc = m_Api.Get(m_pHandle, query, mode, attribute, buffers.data(), count, length);
        m_Values.clear();
        // c_str() stops at the NUL the call wrote, which drops the '#' filler left behind it.
        for (int i = 0; i < rc && i < count; ++i)
            m_Values.push_back(m_Storage[i].c_str());
        return rc;
    }

    CPkTestTempDir m_Dir;
    CPkXmlCApi m_Api;
    std::string m_Path;
    void* m_pHandle = nullptr;
    std::vector<std::string> m_Storage;
    std::vector<std::string> m_Values;
};

using Values = std::vector<std::string>;

// A single step matches only the root's own tag. An empty or null query gives NO_RESULT, the same
// as a root name that does not match.
TEST_F(PkXmlQuery, APathOfOneStepSelectsTheRoot) {
    EXPECT_EQ(Get("order", PKXML_MODE_ATTRIBUTE, "no"), 1);
    EXPECT_EQ(m_Values, Values{"17"});
    EXPECT_EQ(Get("other"), PKXML_ERR_NO_RESULT);
    EXPECT_EQ(Get(""), PKXML_ERR_NO_RESULT);
    EXPECT_EQ(Get(nullptr), PKXML_ERR_NO_RESULT);
}

// "order/item/name" gives 1 because only the first item is searched for name. "order/item" ends at
// item, so all 3 kinds are collected.
TEST_F(PkXmlQuery, TheLastStepCollectsEveryMatchAndEarlierStepsTakeTheFirst) {
    EXPECT_EQ(Get("order/item/name"), 1);
    EXPECT_EQ(m_Values, Values{"first"});
    EXPECT_EQ(Get("order/item", PKXML_MODE_ATTRIBUTE, "kind"), 3);
    EXPECT_EQ(m_Values, (Values{"a", "b", "c"}));
    // A missing step gives STEP_NOT_FOUND whether it is the last step or an inner one.
    EXPECT_EQ(Get("order/item/missing"), PKXML_ERR_STEP_NOT_FOUND);
    EXPECT_EQ(Get("order/missing/name"), PKXML_ERR_STEP_NOT_FOUND);
}

// "#n" counts from 1 among the children with that tag. #4 is past the three items.
TEST_F(PkXmlQuery, AnIndexSelectsTheNthChildWithTheTag) {
    EXPECT_EQ(Get("order/item#2/name"), 1);
    EXPECT_EQ(m_Values, Values{"second"});
    EXPECT_EQ(Get("order/item#3", PKXML_MODE_ATTRIBUTE, "kind"), 1);
    EXPECT_EQ(m_Values, Values{"c"});
    EXPECT_EQ(Get("order/item#4"), PKXML_ERR_STEP_NOT_FOUND);
    EXPECT_EQ(Get("order/item#", PKXML_MODE_ATTRIBUTE, "kind"), 3); // "#" alone sets no index
}

// "?name=value" conditions, with optional quotes, can be chained and must all hold. id=7 alone
// selects the second item; adding kind=c selects the third.
TEST_F(PkXmlQuery, ConditionsSelectTheFirstChildThatMeetsAllOfThem) {
    EXPECT_EQ(Get("order/item?id=7/name"), 1);
    EXPECT_EQ(m_Values, Values{"second"});
    EXPECT_EQ(Get("order/item?id=\"7\"/name"), 1);
    EXPECT_EQ(m_Values, Values{"second"});
    EXPECT_EQ(Get("order/item?id=7?kind=c/name"), 1);
    EXPECT_EQ(m_Values, Values{"third"});
    EXPECT_EQ(Get("order/item?id=9"), PKXML_ERR_STEP_NOT_FOUND);
    // Modifiers without a name and a value around "=" are ignored.
    EXPECT_EQ(Get("order/item?id/name"), 1);
    // The ignored modifier leaves the step unfiltered, so the first item is taken.
    EXPECT_EQ(m_Values, Values{"first"});
    EXPECT_EQ(Get("order/item?=7?id=/name"), 1);
    EXPECT_EQ(m_Values, Values{"first"});
}

// CHILDNAMES lists the tags of the element children of a single match and reports NAMES_AMBIGUOUS
// for several matches. An element without element children gives 0, not ALL_EMPTY.
TEST_F(PkXmlQuery, ChildNamesNeedExactlyOneMatch) {
    EXPECT_EQ(Get("order/item#3", PKXML_MODE_CHILDNAMES), 2);
    EXPECT_EQ(m_Values, (Values{"name", "empty"}));
    EXPECT_EQ(Get("order/item", PKXML_MODE_CHILDNAMES), PKXML_ERR_NAMES_AMBIGUOUS);
    EXPECT_EQ(Get("order/note#1", PKXML_MODE_CHILDNAMES), 0);
    // order has five element children (three items, two notes), which is more than the 2 buffers.
    EXPECT_EQ(Get("order", PKXML_MODE_CHILDNAMES, nullptr, 2), PKXML_ERR_TOO_MANY);
}

TEST_F(PkXmlQuery, BuffersLimitCountAndLength) {
    // Three kinds for two buffers gives TOO_MANY, but the two buffers given are still filled.
    EXPECT_EQ(Get("order/item", PKXML_MODE_ATTRIBUTE, "kind", 2), PKXML_ERR_TOO_MANY);
    EXPECT_EQ(m_Storage[0].c_str(), std::string("a"));
    EXPECT_EQ(m_Storage[1].c_str(), std::string("b"));
    EXPECT_EQ(Get("order/item#2/name", PKXML_MODE_TEXT, nullptr, 1, 7), 1); // "second" and its NUL
    // A length of 6 cannot hold "second" plus its NUL; the buffer is left untouched, all '#'.
    EXPECT_EQ(Get("order/item#2/name", PKXML_MODE_TEXT, nullptr, 1, 6), PKXML_ERR_TOO_LONG);
    EXPECT_EQ(m_Storage[0], "######");
    // With no buffer array at all, the three matches are also reported as TOO_MANY.
    EXPECT_EQ(m_Api.Get(m_pHandle, "order/item", PKXML_MODE_TEXT, nullptr, nullptr, 4, 10),
              PKXML_ERR_TOO_MANY);
}

TEST_F(PkXmlQuery, EmptyValuesAndUnknownModesAreCodes) {
    // Both notes count as empty, the one holding only a space included. Missing attributes and a
    // null attribute name also give empty values.
    EXPECT_EQ(Get("order/note"), PKXML_ERR_ALL_EMPTY);
    EXPECT_EQ(Get("order/item", PKXML_MODE_ATTRIBUTE, "missing"), PKXML_ERR_ALL_EMPTY);
    EXPECT_EQ(Get("order/item", PKXML_MODE_ATTRIBUTE, nullptr), PKXML_ERR_ALL_EMPTY);
    EXPECT_EQ(Get("order/item/price"), 1); // one value is not empty
    // Modes 0 and 4 are rejected, but a query that matches nothing reports NO_RESULT instead of
    // the mode error.
    EXPECT_EQ(Get("order/item", 0), PKXML_ERR_MODE);
    EXPECT_EQ(Get("order/item", 4), PKXML_ERR_MODE);
    EXPECT_EQ(Get("nothing", 4), PKXML_ERR_NO_RESULT);
}

// An empty path gives NO_FILE and also sets the output handle to null. A null output pointer or a
// null handle gives NO_HANDLE. FreeHandle accepts null.
TEST_F(PkXmlQuery, HandlesAreCheckedAndOneCallDoesItAll) {
    void* handle = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_Api.CreateHandle("", &handle, nullptr), PKXML_ERR_NO_FILE);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(m_Api.CreateHandle(m_Path.c_str(), nullptr, nullptr), PKXML_ERR_NO_HANDLE);
    EXPECT_EQ(m_Api.Get(nullptr, "order", 1, nullptr, nullptr, 0, 0), PKXML_ERR_NO_HANDLE);
    m_Api.FreeHandle(nullptr);

    char buffer[16];
    char* buffers[] = {buffer};
    // Xml opens the file, runs the query and frees the handle in one call; the condition selects
    // the second item.
    EXPECT_EQ(m_Api.Xml(m_Path.c_str(), "order/item?kind=b/name", 1, nullptr, buffers, 1, 16), 1);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(m_Api.Xml(nullptr, "order", 1, nullptr, buffers, 1, 16), PKXML_ERR_NO_FILE);
}

// Failures to read or parse return PKXML_ERR_MESSAGE and write their details to standard error:
// the parser's line and column for the broken file, an open error for the missing one.
TEST_F(PkXmlQuery, FilesThatDoNotParseAreReportedOnStandardError) {
    std::string broken = m_Dir / "broken.xml";
    CPkTestTempDir::WriteBytes(broken, "<order><item></order>");
    void* handle = nullptr;
    // Capturing spans both calls, so both messages are checked together afterwards.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_Api.CreateHandle(broken.c_str(), &handle, nullptr), PKXML_ERR_MESSAGE);
    EXPECT_EQ(m_Api.Xml((m_Dir / "missing.xml").c_str(), "order", 1, nullptr, nullptr, 0, 0),
              PKXML_ERR_MESSAGE);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(messages.find("XML Parser: \n" + broken + "\nXML fataler Fehler: Zeile 1, Spalte 16\n"),
              std::string::npos);
    EXPECT_NE(messages.find("missing.xml:\nDatei kann nicht ge\xC3\xB6"
                            "ffnet werden\n"),
              std::string::npos);
}

} // namespace
