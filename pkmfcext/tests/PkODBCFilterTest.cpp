// ODBC sources through the real SQLite ODBC driver: opening by name, the refused create,
// the driver's errors, the table writer (table, indexes T1 and T2, bound values) and the
// reader.
#include <pkmfcext/PkODBCDatabase.h>
#include <pkmfcext/PkODBCInputFilter.h>
#include <pkmfcext/PkODBCOutputFilter.h>

#include "PkDbFilterTestSupport.h"

namespace {

// Each test starts from a configured SQLite ODBC source whose database file is deleted first, so
// every table is created anew. Dump runs a query on that file and returns its rows as text.
class OdbcSqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        PkOdbcTestSetup();
        std::filesystem::remove(PkOdbcSqliteFile());
    }
    std::string Dump(const char* sql) { return PkDumpSqlite(PkOdbcSqliteFile(), sql); }
};

TEST_F(OdbcSqliteTest, OpensByNameAndRefusesToCreate) {
    CPkODBCDatabase db("VeltroSqlite");
    // Open(true) asks to create the source; ODBC sources are refused with this exception, and the
    // database stays closed.
    EXPECT_EQ(ThrownText([&] { db.Open(true); }), "ODBC Datenbanken m\xFCssen schon angelegt sein!");
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Open(false));
    EXPECT_TRUE(db.IsOpen());
    // The connect string is read after opening and contains the source name.
    std::string connect = static_cast<const char*>(db.GetConnectString());
    EXPECT_NE(connect.find("DSN=VeltroSqlite"), std::string::npos) << connect;
    EXPECT_TRUE(db.ExecuteSql("create table x (a integer)"));
    // A driver error becomes a CPkException whose message names the missing table.
    std::string error = ThrownText([&] { db.ExecuteSql("select * from missing_table"); });
    EXPECT_NE(error.find("missing_table"), std::string::npos) << error;
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    // After Close the connect string is empty again.
    EXPECT_STREQ(db.GetConnectString(), "");

    CPkODBCDatabase unknown("NoSuchSource");
    // An unknown source throws. Only a non-empty message is checked, not its text.
    std::string text = ThrownText([&] { unknown.Open(false); });
    EXPECT_NE(text, "(nothing thrown)");
    EXPECT_FALSE(text.empty());
}

TEST_F(OdbcSqliteTest, WritesTheTableWithIndexesInOneTransaction) {
    CPkOutputFilterODBC out;
    out.UseDB("VeltroSqlite");
    PkDescribeAddressTable(out, "T");
    ASSERT_TRUE(out.Init()); // the table does not exist yet: the failing drop is ignored
    EXPECT_TRUE(PkWriteRow(out, "1",
                           "Hauptstra\xDF"
                           "e 5",
                           "M\xFCnchen"));
    // An empty Nr, quotes, a statement terminator and a double quote. The dump shows them stored
    // verbatim and table T still present; the empty Nr is dumped as "-".
    EXPECT_TRUE(PkWriteRow(out, "", "'); drop table T; --", "x\"y"));
    // Releasing the source here keeps the rows, as the dump that follows shows.
    out.ReleaseDB();

    EXPECT_EQ(Dump("SELECT * FROM T ORDER BY rowid"), "1|Hauptstra\xDF"
                                                      "e 5|M\xFCnchen\n-|'); drop table T; --|x\"y\n");
    // The two indexes are named after the table with the suffixes 1 and 2.
    EXPECT_EQ(Dump("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'T' ORDER BY name"),
              "T1\nT2\n");

    // Written again: the old table is dropped first.
    out.UseDB("VeltroSqlite");
    // Init on the existing table drops it first, so only row 2 remains.
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "2", "Weg", "Bonn"));
    out.ReleaseFile();
    out.ReleaseDB();
    EXPECT_EQ(Dump("SELECT * FROM T"), "2|Weg|Bonn\n");
}

// A writer destroyed without ReleaseFile rolls its work back, including the table creation, while
// the shared database it was given stays open.
TEST_F(OdbcSqliteTest, RowsOfAnAbandonedWriteAreRolledBack) {
    CPkODBCDatabase db("VeltroSqlite");
    {
        CPkOutputFilterODBC out;
        out.UseDB(&db);
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        EXPECT_TRUE(PkWriteRow(out, "1", "a", "b"));
    }
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(Dump("SELECT count(*) FROM sqlite_master WHERE name = 'T'"), "0\n");
    {
        CPkOutputFilterODBC out;
        out.UseDB(&db);
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        EXPECT_TRUE(PkWriteRow(out, "1", "alt", "A"));
        // ReleaseFile keeps this write, so table T with row 1 survives the writer's destruction.
        out.ReleaseFile();
    }
    {
        CPkOutputFilterODBC out;
        out.UseDB(&db);
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        // This writer ends without ReleaseFile, so its drop of the old table and its new row are
        // rolled back and row 1 remains.
        EXPECT_TRUE(PkWriteRow(out, "2", "neu", "N"));
    }
    db.Close();
    EXPECT_EQ(Dump("SELECT * FROM T"), "1|alt|A\n");
}

TEST_F(OdbcSqliteTest, RefusesUnknownColumnTypes) {
    CPkOutputFilterODBC out;
    PkDescribeAddressTable(out, "T");
    EXPECT_FALSE(out.Init()); // no source
    out.UseDB("VeltroSqlite");
    // Column 1 gets the type dbNone, so Init throws instead of creating the table.
    out.SetType(1, CPkOutputFilterDB::dbNone);
    EXPECT_EQ(ThrownText([&] { out.Init(); }), "Unbekannter Spaltentyp!");
}

TEST_F(OdbcSqliteTest, ReadsWhatTheWriterWrote) {
    CPkOutputFilterODBC out;
    out.UseDB("VeltroSqlite");
    // A table name with a blank and a non-ASCII byte, which the generated SQL has to quote.
    PkDescribeAddressTable(out, "Adressen \xDC");
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "1",
                           "Hauptstra\xDF"
                           "e 5",
                           "M\xFCnchen"));
    EXPECT_TRUE(PkWriteRow(out, "", "", ""));
    EXPECT_TRUE(PkWriteRow(out, "3", "Weg", "Bonn"));
    out.ReleaseDB();

    CPkInputFilterODBC in("VeltroSqlite");
    EXPECT_EQ(in.InputFilterType(), 0);
    in.Init("");
    in.InitTable("Adressen \xDC", CPkInputFilterDB::table, false);
    EXPECT_EQ(PkReaderColNames(in), "Nr|Stra\xDF"
                                    "e|Ort");
    EXPECT_EQ(in.NumRows(), 3);
    ASSERT_TRUE(in.FirstRow());
    EXPECT_EQ(PkReaderRow(in), "1|Hauptstra\xDF"
                               "e 5|M\xFCnchen");
    ASSERT_TRUE(in.NextRow());
    // The row written with three empty strings is reported as empty.
    EXPECT_TRUE(in.EmptyRow());
    ASSERT_TRUE(in.AbsoluteRow(2));
    EXPECT_EQ(PkReaderRow(in), "3|Weg|Bonn");
    ASSERT_TRUE(in.AbsoluteRow(0)); // back: the statement runs again
    EXPECT_EQ(PkReaderRow(in), "1|Hauptstra\xDF"
                               "e 5|M\xFCnchen");
    // Three rows have the indexes 0 to 2, so index 3 fails.
    EXPECT_FALSE(in.AbsoluteRow(3));

    // In sql mode the text is a statement: the count is 3 and max(Nr) * 1.5 is 3 * 1.5 = 4.5,
    // which is read back as 4.500000e+00.
    in.InitTable("select count(*), max(Nr) * 1.5 from \"Adressen \xDC\"", CPkInputFilterDB::sql, false);
    ASSERT_TRUE(in.FirstRow());
    EXPECT_EQ(PkReaderRow(in), "3|4.500000e+00");
    // A table that does not exist throws.
    EXPECT_NE(ThrownText([&] { in.InitTable("Fehlt", CPkInputFilterDB::table, false); }), "(nothing thrown)");

    CPkConfigFile cfg;
    in.InitTable("Adressen \xDC", CPkInputFilterDB::table, false);
    // The written section is enough for a default-constructed reader, restored with ReadConfig, to
    // find the same 3 rows.
    in.WriteConfig(cfg, "InputFilter");
    CPkInputFilterODBC back;
    back.ReadConfig(cfg, "InputFilter");
    back.Init("");
    EXPECT_EQ(back.NumRows(), 3);
}

} // namespace
