// The table writer into SQLite files: the table it makes, the rows, the replace being
// one transaction, hostile names and the settings it keeps.
#include <pkmfcext/PkDaoDatabase.h>
#include <pkmfcext/PkDaoOutputFilter.h>
#include <pktools/PkConfigFile.h>
#include <pktools/PkCp1252.h>

#include "PkDbFilterTestSupport.h"

namespace {

class DaoOutputTest : public CPkDbTestBase {
protected:
    // Doubles each double quote in the table name before wrapping it, so even a hostile name
    // dumps. Rows come back in insert order.
    std::string Dump(const char* table) {
        std::string quoted;
        for (const char* p = table; *p; ++p)
            quoted += *p == '"' ? std::string("\"\"") : std::string(1, *p);
        return PkDumpSqlite(PathOf("out.mdb"), "SELECT * FROM \"" + quoted + "\" ORDER BY rowid");
    }
};

TEST_F(DaoOutputTest, MakesTheMissingTableWithIndexesAndWritesTheRows) {
    CPkOutputFilterDao out;
    out.UseDB(PathOf("out.mdb").c_str());
    // Describes a table T that is missing from the file, so Init has to create it.
    PkDescribeAddressTable(out, "T");
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "17", "M\xFCller", "K\xF6ln"));
    // Quote characters in the values go in through the "?" markers of Insert and come back
    // unchanged.
    EXPECT_TRUE(PkWriteRow(out, "", "O'Brien",
                           "Stra\xDF"
                           "e \"1\""));
    out.ReleaseDB();

    // The empty number dumps as "-", which differs from the written text.
    EXPECT_EQ(Dump("T"), "17|M\xFCller|K\xF6ln\n-|O'Brien|Stra\xDF"
                         "e \"1\"\n");
    // T1 and T2 are the names PkOutputIndexName gives to columns 0 and 1 of T.
    EXPECT_EQ(
        PkDumpSqlite(PathOf("out.mdb"),
                     "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'T' ORDER BY name"),
        "T1\nT2\n");
}

// A replace becomes visible only when ReleaseFile ends the write. The second writer is destroyed
// without it, so its row never appears and the old row stays. The third writer finishes, and its
// row alone replaces the table.
TEST_F(DaoOutputTest, ReplacesTheTableOnlyWhenTheWriteIsFinished) {
    {
        CPkOutputFilterDao out;
        out.UseDB(PathOf("out.mdb").c_str());
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        EXPECT_TRUE(PkWriteRow(out, "1", "alt", "A"));
        out.ReleaseFile();
    }
    {
        // Abandoned before ReleaseFile: the old table stays as it was.
        CPkOutputFilterDao out;
        out.UseDB(PathOf("out.mdb").c_str());
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        EXPECT_TRUE(PkWriteRow(out, "2", "neu", "N"));
    }
    EXPECT_EQ(Dump("T"), "1|alt|A\n");
    CPkOutputFilterDao out;
    out.UseDB(PathOf("out.mdb").c_str());
    PkDescribeAddressTable(out, "T");
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "3", "neu", "N"));
    out.ReleaseFile();
    EXPECT_EQ(Dump("T"), "3|neu|N\n");
}

TEST_F(DaoOutputTest, HostileNamesStayNames) {
    CPkDbDatabase other;
    other.Create(PathOf("out.mdb").c_str(), "");
    CreateNamesTable(other, "Keep", {"a"});
    other.Close();

    CPkDaoDatabase db(PathOf("out.mdb").c_str());
    CPkOutputFilterDao out;
    out.UseDB(&db);
    // The table name and a value carry SQL text. Both must end up as a literal name and value, and
    // the Keep table must survive.
    const char* table = "x\"; DROP TABLE Keep; --";
    PkDescribeAddressTable(out, table);
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "5", "'); DROP TABLE Keep; --", "z"));
    out.ReleaseDB();
    // ReleaseDB also closes a database that was passed in by pointer.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(Dump(table), "5|'); DROP TABLE Keep; --|z\n");
    EXPECT_EQ(Dump("Keep"), "1|a\n");
}

TEST_F(DaoOutputTest, RefusesUnknownColumnTypesAndWorksOnlyWithADatabase) {
    CPkOutputFilterDao out;
    PkDescribeAddressTable(out, "T");
    // Without UseDB, Init and WriteRow both return false.
    EXPECT_FALSE(out.Init());
    EXPECT_FALSE(out.WriteRow());
    out.UseDB(PathOf("out.mdb").c_str());
    out.SetType(2, static_cast<CPkOutputFilterDB::dbtype>(3));
    // Type 3 is neither integer nor text, so Init throws the unknown-type text of PkOutputColumns.
    EXPECT_EQ(ThrownText([&] { out.Init(); }), "Unbekannter Spaltentyp!");
    out.SetType(2, CPkOutputFilterDB::dbText);
    EXPECT_TRUE(out.Init());
}

TEST_F(DaoOutputTest, SettingsRoundTrip) {
    CPkOutputFilterDao out;
    PkDescribeAddressTable(out, "Adressen");
    out.ColumnName(2, "Stra\xDF"
                      "e Nr.");
    CPkConfigFile cfg;
    out.WriteConfig(cfg, "OutputFilter");
    CPkString text;
    cfg.GetValue("OutputFilter", "column2_name", text);
    // The stored name has underscores in place of the space and dot. Because the reread names
    // equal the writer's own, the filter holds that same form.
    EXPECT_STREQ(text, "Stra\xDF"
                       "e_Nr_");
    cfg.GetValue("OutputFilter", "column1_len", text);
    // Numbers are written as text, so the length reads back as "40".
    EXPECT_STREQ(text, "40");

    CPkOutputFilterDao back;
    back.ReadConfig(cfg, "OutputFilter");
    EXPECT_STREQ(back.GetTableName(), "Adressen");
    ASSERT_EQ(back.NumCols(), 3);
    for (int i = 0; i < 3; ++i) {
        CPkString a, b;
        out.GetColumnName(i, a);
        back.GetColumnName(i, b);
        EXPECT_STREQ(a, b);
        EXPECT_EQ(out.GetType(i), back.GetType(i));
        EXPECT_EQ(out.GetLength(i), back.GetLength(i));
        EXPECT_EQ(out.GetIndexed(i), back.GetIndexed(i));
    }
}

} // namespace
