/*
 * Tests CPkDbForwardRecordset, which reads the rows of a query once, from first to last, through
 * MoveNext. SetUp fills DatenAlt with four names. The Rows helper opens a nameless CPkDbQueryDef
 * and collects Nr and Name for each row. Reading outside a row or beyond the fields gives empty
 * text instead of throwing, while a statement the engine refuses throws at Open.
 */
#include "PkDbTestSupport.h"

#include <pkmfcext/PkDbForwardRecordset.h>
#include <pktools/PkCp1252.h>

class PkDbForwardRecordsetTest : public CPkDbTestBase {
protected:
    void SetUp() override {
        CPkDbTestBase::SetUp();
        CreateDb();
        CreateNamesTable(m_Db, "DatenAlt", {"Meier", "Müller"_cp, "Mayer", "M_ller"});
    }
    // "Nr:Name" of every row.
    std::string Rows(const char* sql) {
        CPkDbForwardRecordset rs;
        rs.Open(m_Db, CPkDbQueryDef("", sql));
        std::string rows;
        // MoveNext returns false at the end, and the set has closed itself by then, as the check
        // after the loop shows; FieldIndex finds the column Name from "name".
        while (rs.MoveNext())
            rows += std::to_string(rs.Long(0)) + ":" + rs.Text(rs.FieldIndex("name")) + " ";
        EXPECT_FALSE(rs.IsOpen());
        return rows;
    }
};

TEST_F(PkDbForwardRecordsetTest, ReadsEveryRowInOrderWithJetPatternsAndTexts) {
    EXPECT_EQ("4:M_ller 3:Mayer 1:Meier 2:M\xFCller ",
              Rows("SELECT [Nr], [Name] FROM [DatenAlt] ORDER BY [Name]"));
    // The program's patterns apply: ? stands for one character, [y] for a set and * for any run,
    // so only Mayer and Meier match, listed by Nr in descending order. The parameter is never set,
    // so no row matches.
    EXPECT_EQ("3:Mayer 1:Meier ",
              Rows("SELECT Nr, Name FROM DatenAlt WHERE Name LIKE 'M?[y]er' OR Name LIKE 'Me*'"
                   " ORDER BY Nr DESC"));
    EXPECT_EQ("", Rows("PARAMETERS [p] LONG; SELECT Nr, Name FROM DatenAlt WHERE Nr = [p]"));
}

TEST_F(PkDbForwardRecordsetTest, OutsideARowOrTheFieldsNothingIsRead) {
    CPkDbForwardRecordset rs;
    rs.Open(m_Db, CPkDbQueryDef("", "SELECT Nr, Name, NULL AS Leer FROM DatenAlt WHERE Nr = 2"));
    EXPECT_EQ(3, rs.FieldCount());
    EXPECT_EQ("", rs.Text(1)); // before the first row
    ASSERT_TRUE(rs.MoveNext());
    EXPECT_EQ("2", rs.Text(0));
    // A null field and an index past the last field both read as empty text, and FieldIndex gives
    // -1 for an unknown name.
    EXPECT_EQ("", rs.Text(2));
    EXPECT_EQ("", rs.Text(7));
    EXPECT_EQ(-1, rs.FieldIndex("Strasse"));
    // RowsRead counts the rows delivered by MoveNext, here one. Once the database has closed the
    // set, MoveNext simply returns false.
    EXPECT_EQ(1, rs.RowsRead());
    m_Db.Close(); // the database closes its record sets
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(rs.MoveNext());
}

TEST_F(PkDbForwardRecordsetTest, AStatementTheEngineRefusesThrows) {
    CPkDbForwardRecordset rs;
    EXPECT_NE("(nothing thrown)",
              ThrownText([&] { rs.Open(m_Db, CPkDbQueryDef("", "SELECT * FROM Fehlt")); }));
    // The failed Open leaves the set closed.
    EXPECT_FALSE(rs.IsOpen());
}
