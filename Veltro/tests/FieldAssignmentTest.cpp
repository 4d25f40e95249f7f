// The field assignment: its exclusion rules, its form in the project file, and which
// columns feed the order record line.
#include "FieldAssignment.h"
#include "TestDir.h"
#include "VLTProjectConfig.h"

#include <gtest/gtest.h>

namespace {

CFieldAssignment WithCodes(std::vector<int> codes) {
    CFieldAssignment a;
    a.m_Codes = std::move(codes);
    return a;
}

} // namespace

// Column 0 holds the combined name, so every column loses the single name, first name and both
// company codes. Only column 1 also loses the combined name itself, because another column already
// holds it while column 0 may keep its own code.
TEST(FieldAssignment, CombinedNameRulesOutNameVornameAndCompanyEverywhere) {
    CFieldAssignment a = WithCodes({fieldNameVorname, 0, 0});
    std::set<int> expected = {fieldName, fieldVorname, fieldFirma1, fieldFirma2};
    EXPECT_EQ(a.DisabledCodes(0), expected);
    expected.insert(fieldNameVorname);
    EXPECT_EQ(a.DisabledCodes(1), expected);
    // A refused Assign returns false; the lines below show that it leaves m_Codes as they were.
    EXPECT_FALSE(a.Assign(1, fieldName));
    EXPECT_FALSE(a.Assign(2, fieldFirma2));
    EXPECT_TRUE(a.Assign(1, fieldPlz));
}

// fieldUnused may sit in any number of columns. Any other code held by one column is refused to
// the others, and the vector stays unchanged after the refusal.
TEST(FieldAssignment, UnusedIsSharedButOtherCodesAreHeldOnce) {
    CFieldAssignment a = WithCodes({0, 0, fieldOrt});
    EXPECT_TRUE(a.Assign(1, fieldUnused));
    EXPECT_FALSE(a.Assign(0, fieldOrt));
    EXPECT_EQ(a.m_Codes, (std::vector<int>{0, 0, fieldOrt}));
    // A column may swap its own code for another one that its code alone ruled out.
    CFieldAssignment street = WithCodes({fieldStrasseHausnummer, 0});
    // Column 1 cannot take fieldStrasse while column 0 holds the combined street and house number.
    // Once column 0 switches to fieldStrasse, column 1 may take fieldHausnummer, which the
    // combined code had ruled out.
    EXPECT_FALSE(street.Assign(1, fieldStrasse));
    EXPECT_TRUE(street.Assign(0, fieldStrasse));
    EXPECT_TRUE(street.Assign(1, fieldHausnummer));
}

// A company code in any column rules out the person codes and the title in the other columns, but
// a second company code is still allowed.
TEST(FieldAssignment, CompanyRulesOutPersonAndTitle) {
    CFieldAssignment a = WithCodes({fieldFirma1, 0, 0});
    EXPECT_TRUE(a.HasCompany());
    for (int code : {fieldName, fieldVorname, fieldNameVorname, fieldTitel})
        EXPECT_FALSE(a.Assign(1, code)) << code;
    EXPECT_TRUE(a.Assign(1, fieldFirma2));
    EXPECT_FALSE(WithCodes({fieldName, fieldTitel}).HasCompany());
}

class FieldAssignmentFile : public CTestDir {};

// ColumnValuesText ends every code with a colon. Load replaces the whole vector, so four preset
// entries become the three saved ones. It also overwrites m_nFormatStr with the saved value, 0,
// and keeps m_nAddPostfach at 1.
TEST_F(FieldAssignmentFile, ColumnValuesRoundTripThroughTheProjectFile) {
    CFieldAssignment a = WithCodes({1, 0, 7});
    a.m_nAddPostfach = 1;
    EXPECT_STREQ(a.ColumnValuesText(), "1:0:7:");
    CVLTProjectConfig config(m_Dir.string().c_str(), "p");
    a.Save(config);
    CFieldAssignment back = WithCodes({9, 9, 9, 9});
    back.m_nFormatStr = 1;
    back.Load(config);
    EXPECT_EQ(back.m_Codes, (std::vector<int>{1, 0, 7}));
    EXPECT_EQ(back.m_nAddPostfach, 1);
    EXPECT_EQ(back.m_nFormatStr, 0);
}

// OrderColumnsOf maps each slot of the order record to the input column that feeds it, with -1 for
// no column. Here slot 0 comes from column 0, slot 1 from the fieldFirma2 column, slot 5 from the
// combined street column, slot 10 from the fieldUser3 column, and nothing feeds slot 7.
TEST(FieldAssignment, OrderColumnsTakeTheFallbacksInOrder) {
    COrderColumns c =
        OrderColumnsOf(WithCodes({fieldNameVorname, fieldFirma2, fieldStrasseHausnummer, fieldUser3}));
    EXPECT_EQ(c.m_nColumn[0], 0);
    EXPECT_TRUE(c.m_bCombinedName);
    EXPECT_EQ(c.m_nColumn[1], 1);
    EXPECT_EQ(c.m_nColumn[5], 2);
    EXPECT_EQ(c.m_nColumn[7], -1);
    EXPECT_EQ(c.m_nColumn[10], 3);
    // Name wins over Name + Vorname, and then the name is not combined.
    COrderColumns both = OrderColumnsOf(WithCodes({fieldNameVorname, fieldName, fieldFirma1}));
    EXPECT_EQ(both.m_nColumn[0], 1);
    EXPECT_FALSE(both.m_bCombinedName);
    // Any() is false when every column is unassigned, because no slot then has a column.
    EXPECT_FALSE(OrderColumnsOf(WithCodes({0, 0})).Any());
}
