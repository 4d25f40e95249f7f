// Splitting delimited records into fields; the examples use ';', '\' and, to stay
// readable, the apostrophe as encloser.
#include <gtest/gtest.h>

#include "PkReaderTestUtil.h"

namespace {

// Exposes the splitting of one record text and the field slots.
class CSplitter : public CPkInputFilterTextVar {
public:
    // Only the encloser varies between instances, while ';' and '\' stay fixed, so one class can
    // test whole-record unwrapping with either quote.
    explicit CSplitter(char encloser = '\'') : CPkInputFilterTextVar(';', encloser, '\\') {}
    // The text becomes the current record directly, with no file read. Each of the GetFields()
    // values is then read back through ValueOf, so the result is what a caller sees rather than
    // the raw slots.
    std::vector<std::string> Split(const char* text) {
        m_strActRow = text;
        int n = GetFields();
        std::vector<std::string> fields;
        for (int i = 0; i < n; ++i)
            fields.push_back(ValueOf(*this, i));
        return fields;
    }
    int Slots() const { return m_nCols; }
    // Together with Slots, this shows whether a longer record grew the value slots and the column
    // names together.
    int NameSlots() const { return m_aColNames.GetSize(); }
};

using Fields = std::vector<std::string>;

} // namespace

TEST(PkTextVarFields, EnclosedFieldsKeepDelimitersAndStrayEnclosersAreData) {
    CSplitter s;
    EXPECT_EQ(s.Split("a;'b;c';d"), (Fields{"a", "b;c", "d"}));
    EXPECT_EQ(s.Split("a;x'y;z"), (Fields{"a", "x'y", "z"}));
    // Inside an enclosed field, an encloser that is not followed by the delimiter or the record
    // end stays as data, so both apostrophes remain.
    EXPECT_EQ(s.Split("'a''b';c"), (Fields{"a''b", "c"})) << "a doubled encloser stays";
    EXPECT_EQ(s.Split("a;'b'"), (Fields{"a", "b"}));
    EXPECT_EQ(s.Split("x"), (Fields{"x"}));
}

TEST(PkTextVarFields, TrailingDelimiterAddsAnEmptyFieldAndGrowsTheSlots) {
    CSplitter s;
    // Starting with two slots means the three fields of 'a;b;' must grow them to three.
    s.NumCols(2);
    EXPECT_EQ(s.Split("a;b;"), (Fields{"a", "b", ""}));
    EXPECT_EQ(s.Slots(), 3);
    EXPECT_EQ(s.NameSlots(), 3) << "an empty column name is added";
    EXPECT_EQ(ColNameOf(s, 2), "Feld 3");
    EXPECT_EQ(s.Split("only"), (Fields{"only"}));
    EXPECT_EQ(ValueOf(s, 1), "") << "slots beyond the record are emptied";
    // Three slots remain from the earlier record, so -3 lands on slot 3 - 3 = 0.
    EXPECT_EQ(ValueOf(s, -3), "only") << "a negative column counts from the end";
}

TEST(PkTextVarFields, EscapeMakesTheNextCharacterLiteral) {
    CSplitter s;
    EXPECT_EQ(s.Split("a\\;b;c"), (Fields{"a;b", "c"}));
    // An escape only acts when a character follows it; at the record end it is kept as data.
    EXPECT_EQ(s.Split("a;b\\"), (Fields{"a", "b\\"})) << "a lone escape at the end stays";
    EXPECT_EQ(s.Split("a;'x\\'y'"), (Fields{"a", "x'y"}));
    // A record ending in an escaped character keeps its last field.
    EXPECT_EQ(s.Split("a;b\\;"), (Fields{"a", "b;"}));
}

TEST(PkTextVarFields, WholeRecordQuotesOtherThanTheEncloserAreRemoved) {
    CSplitter apostrophe('\'');
    EXPECT_EQ(apostrophe.Split("\"a;b\""), (Fields{"a", "b"}));
    EXPECT_EQ(apostrophe.Split("'a;b'"), (Fields{"a;b"})) << "the encloser itself is not unwrapped";
    CSplitter quote('"');
    EXPECT_EQ(quote.Split("'a;b'"), (Fields{"a", "b"}));
    EXPECT_EQ(quote.Split("\"\""), (Fields{""})) << "two characters are no wrapped record";
}

TEST(PkTextVarFields, UnterminatedEnclosedFieldThrowsMessage21) {
    CSplitter s;
    try {
        s.Split("1;'abc");
        FAIL() << "no exception";
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        // No file is read, so the message reports record 0 together with the whole text.
        EXPECT_STREQ(e->Message(), "Ungültiger Datensatz Zeile Nr. 0 in der Eingabedatei: 1;'abc"_cp);
    }
}
