/*
 * Tests CPkDbTableRecordset, which opens one table by name, adds or changes rows through AddNew or
 * Edit, then SetField and Update, and finds rows with Seek over the index chosen by SetIndex.
 * SetUp creates DatenNeu with the unique idxneu1 on Nr, adds rows 10, 20 and 30 with VerStat 9 and
 * no Name, and then selects idxneu1, so every test starts with that index current. SetField takes
 * a field by name or by position.
 */
#include "PkDbTestSupport.h"

class PkDbTableRecordsetTest : public CPkDbTestBase {
protected:
    void SetUp() override {
        CPkDbTestBase::SetUp();
        CreateDb();
        CPkDbTableDef def("DatenNeu");
        def.Add(CPkDbFieldDef::Long("Nr"))
            .Add(CPkDbFieldDef::Text("Name"))
            .Add(CPkDbFieldDef::Long("VerStat"));
        def.Add(CPkDbIndexDef::On("idxneu1", "Nr", true, true, true));
        m_Db.CreateTable(def);
        m_Rs.Open(m_Db, "DatenNeu");
        for (long nr : {10L, 20L, 30L}) {
            m_Rs.AddNew();
            m_Rs.SetField("Nr", CPkDbValue(nr));
            m_Rs.SetField(2, CPkDbValue(9));
            m_Rs.Update();
        }
        m_Rs.SetIndex("idxneu1");
    }
    CPkDbTableRecordset m_Rs;
};

TEST_F(PkDbTableRecordsetTest, AddedRowsGetTheDefaultsOfUnsetFields) {
    EXPECT_EQ(3, m_Rs.RecordCount());
    // Name was never set and reads as the empty-text default; the field lookup ignores case.
    ASSERT_TRUE(m_Rs.Seek("=", CPkDbValue(20L)));
    EXPECT_EQ(CPkDbValue(""), m_Rs.GetField("Name"));
    EXPECT_EQ(9, m_Rs.GetField("verstat").AsLong());
    EXPECT_EQ(3, m_Rs.FieldCount());
}

TEST_F(PkDbTableRecordsetTest, SeekFindsByTheIndexAndReportsNoMatch) {
    // A failed "=" seek returns false and leaves no current row, so Edit throws. For 25, ">="
    // finds 30 and "<" finds 20, the nearest value below it, while ">" 30 finds nothing. An
    // unsupported operator and an unknown index both throw.
    EXPECT_FALSE(m_Rs.Seek("=", CPkDbValue(25L)));
    EXPECT_FALSE(m_Rs.HasCurrent());
    EXPECT_EQ("Kein aktueller Datensatz.", ThrownText([&] { m_Rs.Edit(); }));
    ASSERT_TRUE(m_Rs.Seek(">=", CPkDbValue(25L)));
    EXPECT_EQ(30, m_Rs.GetField("Nr").AsLong());
    ASSERT_TRUE(m_Rs.Seek("<", CPkDbValue(25L)));
    EXPECT_EQ(20, m_Rs.GetField("Nr").AsLong());
    EXPECT_FALSE(m_Rs.Seek(">", CPkDbValue(30L)));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Rs.Seek("<>", CPkDbValue(1)); }));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Rs.SetIndex("idxfehlt"); }));
}

TEST_F(PkDbTableRecordsetTest, EditChangesOnlyTheFieldsSet) {
    ASSERT_TRUE(m_Rs.Seek("=", CPkDbValue(30L)));
    // Update after Edit writes only Name. VerStat keeps 9, and the other two rows keep '', as the
    // query below shows.
    m_Rs.Edit();
    m_Rs.SetField("Name", CPkDbValue("Schmidt"));
    m_Rs.Update();
    EXPECT_EQ("Schmidt", m_Rs.GetField("Name").AsText());
    EXPECT_EQ(9, m_Rs.GetField("VerStat").AsLong());
    CPkDbRecordset check;
    check.Open(m_Db, "SELECT Name FROM DatenNeu WHERE Name <> ''");
    ASSERT_EQ(1, check.RecordCount());
    EXPECT_EQ("Schmidt", check.GetField(0).AsText());
}

TEST_F(PkDbTableRecordsetTest, MisuseAndEngineErrorsAreReported) {
    // Update or SetField without AddNew or Edit throws, and so does an unknown field. A duplicate
    // Nr fails only at Update with the engine's text, and CancelUpdate drops the pending row, so
    // the count stays 3.
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Rs.Update(); }));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Rs.SetField("Name", CPkDbValue("x")); }));
    m_Rs.AddNew();
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Rs.SetField("Vorname", CPkDbValue("x")); }));
    m_Rs.SetField("Nr", CPkDbValue(10L));
    m_Rs.SetField("VerStat", CPkDbValue(1));
    EXPECT_EQ("UNIQUE constraint failed: DatenNeu.Nr", ThrownText([&] { m_Rs.Update(); }));
    m_Rs.CancelUpdate();
    EXPECT_EQ(3, m_Rs.RecordCount());
    CPkDbTableRecordset missing;
    EXPECT_NE("(nothing thrown)", ThrownText([&] { missing.Open(m_Db, "Fehlt"); }));
}

TEST_F(PkDbTableRecordsetTest, ABulkLoadInATransactionCanBeUndone) {
    // The 1000 added rows count at once, giving 1003, and Rollback takes them all back.
    m_Db.BeginTrans();
    for (long nr = 100; nr < 1100; ++nr) {
        m_Rs.AddNew();
        m_Rs.SetField("Nr", CPkDbValue(nr));
        m_Rs.SetField("Name", CPkDbValue("Name"));
        m_Rs.SetField("VerStat", CPkDbValue(0));
        m_Rs.Update();
    }
    EXPECT_EQ(1003, m_Rs.RecordCount());
    m_Db.Rollback();
    EXPECT_EQ(3, m_Rs.RecordCount());
}

// Rows that set other fields than the row before must not be written with the
// statement of that row; texts are stored as they were given, whatever happens to the
// values afterwards.
TEST_F(PkDbTableRecordsetTest, RowsSettingDifferentFieldsKeepTheirOwnValues) {
    // The literal is split after each escape so that a following letter that is a hex digit, such
    // as the 'd', is not read into the \x escape.
    std::string name = "M\xFC"
                       "ller-L\xFC"
                       "denscheid mit einem l\xE4"
                       "ngeren Namen";
    // Row 40 sets Nr and Name and row 50 sets Nr and VerStat, so row 50's Name reads as the
    // default "" and its VerStat as 7. Row 60 sets Name twice, and only the last value is stored.
    m_Rs.AddNew();
    m_Rs.SetField("Nr", CPkDbValue(40L));
    m_Rs.SetField("Name", CPkDbValue(name));
    m_Rs.Update();
    m_Rs.AddNew();
    m_Rs.SetField("Nr", CPkDbValue(50L));
    m_Rs.SetField("VerStat", CPkDbValue(7));
    m_Rs.Update();
    m_Rs.AddNew();
    m_Rs.SetField("Name", CPkDbValue("a much longer plain name than the ones before it"));
    m_Rs.SetField("Nr", CPkDbValue(60L));
    m_Rs.SetField("Name", CPkDbValue("Schulz"));
    m_Rs.Update();
    CPkDbRecordset check;
    check.Open(m_Db, "SELECT Nr, Name, VerStat FROM DatenNeu WHERE Nr >= 40 ORDER BY Nr");
    ASSERT_EQ(3, check.RecordCount());
    check.MoveFirst();
    EXPECT_EQ(name, check.GetField(1).AsText());
    check.MoveNext();
    EXPECT_EQ("", check.GetField(1).AsText());
    EXPECT_EQ(7, check.GetField(2).AsLong());
    check.MoveNext();
    EXPECT_EQ(60, check.GetField(0).AsLong());
    EXPECT_EQ("Schulz", check.GetField(1).AsText());
    CPkDbRecordset utf8;
    utf8.Open(m_Db, "SELECT hex(Name) FROM DatenNeu WHERE Nr = 40");
    // Only the first 14 hex digits, seven bytes, are compared, which checks the start of the name
    // in the form it was stored.
    EXPECT_EQ("4DC3BC6C6C6572", utf8.GetField(0).AsText().substr(0, 14));
}
