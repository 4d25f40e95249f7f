/*
 * Tests CPkDbRecordset, a scrollable set whose rows are fixed when it is opened or requeried and
 * whose values are read when a row becomes current. SetUp fills DatenAlt with six names, which the
 * checks show are numbered 1 to 6 in the order given; Names walks a query to EOF and collects
 * Name. The tests cover the program's LIKE patterns, parameters, positions, deleted and changed
 * rows, joins, grouped statements read from a copy, and a set of 50000 rows.
 */
#include "PkDbTestSupport.h"

#include <pktools/PkCp1252.h>

class PkDbRecordsetTest : public CPkDbTestBase {
protected:
    void SetUp() override {
        CPkDbTestBase::SetUp();
        CreateDb();
        CreateNamesTable(m_Db, "DatenAlt", {"Meier", "Maier", "Mayer", "Schulz", "M_ller", "Müller"_cp});
    }
    std::vector<std::string> Names(const char* sql) {
        CPkDbRecordset rs;
        rs.Open(m_Db, sql);
        std::vector<std::string> names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names.push_back(rs.GetField("Name").AsText());
        return names;
    }
    using List = std::vector<std::string>;
};

TEST_F(PkDbRecordsetTest, LikeTakesStarAndQuestionMarkAsWildcards) {
    // 'M?[y]er' matches only Mayer and 'M*i*r' matches Meier and Maier, so ordering by Nr gives 1,
    // 2, 3.
    EXPECT_EQ((List{"Meier", "Maier", "Mayer"}), Names("SELECT * FROM DatenAlt WHERE Name LIKE 'M?[y]er' OR "
                                                       "Name LIKE 'M*i*r' ORDER BY Nr"));
    // "_" and "%" are plain characters in the program's patterns.
    EXPECT_EQ((List{"M_ller"}), Names("SELECT * FROM DatenAlt WHERE Name LIKE 'M_*'"));
    EXPECT_EQ((List{}), Names("SELECT * FROM DatenAlt WHERE Name LIKE '%'"));
    EXPECT_EQ((List{"Schulz"}), Names("SELECT * FROM DatenAlt WHERE Name NOT LIKE 'M*'"));
    // Text compares without regard to case, as the seeks and sorts of the program expect.
    EXPECT_EQ((List{"Schulz"}), Names("SELECT * FROM DatenAlt WHERE Name LIKE 's*' AND Name = 'SCHULZ'"));
}

// A null parameter matches nothing, and the empty set is at BOF and EOF at once. SetParameter on
// the recordset followed by Requery() reruns it with Nr 4. Requery(query) takes the values from
// the definition instead. Parameter names match without regard to case, and an undeclared name
// throws.
TEST_F(PkDbRecordsetTest, ParametersAreBoundAndRequeried) {
    m_Db.CreateQueryDef("SelectAlt",
                        "PARAMETERS [NrParam] LONG; SELECT * FROM DatenAlt WHERE [Nr] = [NrParam]");
    CPkDbQueryDef query = m_Db.QueryDef("SelectAlt");
    query.SetParameter("nrparam", CPkDbValue()); // null: nothing matches
    CPkDbRecordset rs;
    rs.Open(m_Db, query);
    EXPECT_EQ(0, rs.RecordCount());
    EXPECT_TRUE(rs.IsBOF() && rs.IsEOF());
    rs.SetParameter("NrParam", CPkDbValue(4L));
    rs.Requery();
    ASSERT_EQ(1, rs.RecordCount());
    EXPECT_EQ("Schulz", rs.GetField("Name").AsText());
    query.SetParameter("NrParam", CPkDbValue(2L));
    rs.Requery(query);
    EXPECT_EQ("Maier", rs.GetField("name").AsText());
    EXPECT_NE("(nothing thrown)", ThrownText([&] { rs.SetParameter("Other", CPkDbValue(1)); }));
}

// Positions are zero-based. In descending order Mayer is at 3 and M_ller at 5. Past the last row
// the position reads -1 and GetField throws; MovePrevious from there lands on 5.
// SetAbsolutePosition outside 0..5 returns false and keeps the current row.
TEST_F(PkDbRecordsetTest, MovesAndPositionsOverTheKeyset) {
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT [Nr], [Name] FROM [DatenAlt] ORDER BY [Name] DESC;");
    ASSERT_EQ(6, rs.RecordCount());
    EXPECT_EQ(0, rs.AbsolutePosition());
    EXPECT_EQ("Schulz", rs.GetField(1).AsText());
    rs.MoveLast();
    EXPECT_EQ("M_ller", rs.GetField("Name").AsText());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(-1, rs.AbsolutePosition());
    EXPECT_EQ("Kein aktueller Datensatz.", ThrownText([&] { rs.GetField(0); }));
    rs.MovePrevious();
    EXPECT_EQ(5, rs.AbsolutePosition());
    EXPECT_TRUE(rs.SetAbsolutePosition(3));
    EXPECT_EQ("Mayer", rs.GetField("Name").AsText());
    EXPECT_FALSE(rs.SetAbsolutePosition(6));
    EXPECT_FALSE(rs.SetAbsolutePosition(-1));
    EXPECT_EQ(3, rs.AbsolutePosition());
    EXPECT_EQ(2, rs.FieldCount());
    EXPECT_EQ("Nr", rs.FieldName(0));
    EXPECT_EQ(-1, rs.FieldIndex("Vorname"));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { rs.GetField("Vorname"); }));
}

// After Nr 2 and 3 are deleted the set still counts six rows. Position 1, which holds Nr 2, throws
// the deleted-row message, while position 3, which holds Nr 4, shows the new name. After Requery
// only four rows remain, and position 1 is Nr 4.
TEST_F(PkDbRecordsetTest, DeletedRowsStayInTheKeysetUntilRequery) {
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT * FROM DatenAlt ORDER BY Nr");
    m_Db.Execute("DELETE FROM DatenAlt WHERE Nr IN (2, 3)");
    m_Db.Execute("UPDATE DatenAlt SET Name = 'Schmidt' WHERE Nr = 4");
    EXPECT_EQ(6, rs.RecordCount());
    ASSERT_TRUE(rs.SetAbsolutePosition(1));
    EXPECT_EQ(std::string("Der Datensatz wurde gelöscht."_cp), ThrownText([&] { rs.GetField(0); }));
    ASSERT_TRUE(rs.SetAbsolutePosition(3));
    EXPECT_EQ("Schmidt", rs.GetField("Name").AsText()); // changed values are seen at once
    rs.Requery();
    EXPECT_EQ(4, rs.RecordCount());
    ASSERT_TRUE(rs.SetAbsolutePosition(1));
    EXPECT_EQ(4, rs.GetField("Nr").AsLong());
}

// Joined on Nr and ordered by the new name, the rows are Mayr (Nr 2), Meier (Nr 3) and Meyer (Nr
// 1), so the first row's Alt is Maier. GetField("Name") returns the column taken from n.
TEST_F(PkDbRecordsetTest, JoinsAreKeyedByTheRowsOfEveryTable) {
    CreateNamesTable(m_Db, "DatenNeu", {"Meyer", "Mayr", "Meier"});
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT [n].[Nr], [n].[Name], [a].[Name] AS Alt FROM DatenNeu AS n, DatenAlt AS a "
                  "WHERE [a].[Nr]=[n].[Nr] AND [n].[Name] LIKE 'M*' ORDER BY [n].[Name]");
    ASSERT_EQ(3, rs.RecordCount());
    EXPECT_EQ("Mayr", rs.GetField("Name").AsText());
    EXPECT_EQ("Maier", rs.GetField("Alt").AsText());
    m_Db.Execute("UPDATE DatenAlt SET Name = 'Maierhofer' WHERE Nr = 2");
    // The new name is seen only after the row is left and reached again with MoveNext and
    // MovePrevious.
    EXPECT_EQ("Maier", rs.GetField(2).AsText()); // the current row is read once
    rs.MoveNext();
    rs.MovePrevious();
    EXPECT_EQ("Maierhofer", rs.GetField(2).AsText());
}

// The grouped rows give two initials, M with a count of 5. Their values are copied when the set is
// opened, so after the DELETE the second row still shows a count of 1, and only Requery sees the
// empty table. The failed Open closes the set even though it was open before.
TEST_F(PkDbRecordsetTest, StatementsWithoutRowIdsAreReadFromATemporaryCopy) {
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT substr(Name, 1, 1) AS Initial, count(*) AS N FROM DatenAlt GROUP BY 1 ORDER BY 1");
    ASSERT_EQ(2, rs.RecordCount());
    EXPECT_EQ("M", rs.GetField("Initial").AsText());
    EXPECT_EQ(5, rs.GetField("N").AsLong());
    m_Db.Execute("DELETE FROM DatenAlt");
    rs.MoveNext();
    EXPECT_EQ(1, rs.GetField("N").AsLong());
    rs.Requery();
    EXPECT_EQ(0, rs.RecordCount());
    rs.Open(m_Db, "SELECT DISTINCT 1 FROM DatenAlt");
    EXPECT_EQ(0, rs.RecordCount());
    EXPECT_EQ("no such table: Fehlt", ThrownText([&] { rs.Open(m_Db, "SELECT count(*) FROM Fehlt"); }));
    EXPECT_FALSE(rs.IsOpen());
}

// The 100000 rows are inserted in one transaction. The even numbers give 50000 rows, from 100000
// down to 2, so position 24999 holds 100000 - 2*24999 = 50002. After the rows above 90000 are
// deleted, 45000 even rows remain and the first is 90000.
TEST_F(PkDbRecordsetTest, KeysetOverManyRowsIsExact) {
    m_Db.Execute("CREATE TABLE Big (Nr INTEGER, Name VARCHAR(255))");
    {
        CPkDbTransaction transaction(m_Db);
        m_Db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO Big SELECT i, 'Name ' || i FROM n");
        transaction.Commit();
    }
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT * FROM Big WHERE Nr % 2 = 0 ORDER BY Nr DESC");
    ASSERT_EQ(50000, rs.RecordCount());
    EXPECT_EQ(100000, rs.GetField("Nr").AsLong());
    rs.MoveLast();
    EXPECT_EQ("Name 2", rs.GetField("Name").AsText());
    ASSERT_TRUE(rs.SetAbsolutePosition(24999));
    EXPECT_EQ(50002, rs.GetField("Nr").AsLong());
    m_Db.Execute("DELETE FROM Big WHERE Nr > 90000");
    rs.Requery();
    EXPECT_EQ(45000, rs.RecordCount());
    EXPECT_EQ(90000, rs.GetField("Nr").AsLong());
}
