// ODBC through psqlODBC against a private PostgreSQL server, which pg-server.sh starts
// around this program (CTest runs it so). Tables are checked with psql as an independent
// reader.
#include <pkmfcext/PkODBCDatabase.h>
#include <pkmfcext/PkODBCInputFilter.h>
#include <pkmfcext/PkODBCOutputFilter.h>
#include <pktools/PkEncoding.h>

#include "PkDbFilterTestSupport.h"

#include <cstdio>

namespace {

// Fails each test at once when PGHOST is unset, since then no server is running; otherwise the
// ODBC sources are set up.
class OdbcPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PGHOST"), nullptr)
            << "No PostgreSQL server: run this program through pkmfcext/tests/pg-server.sh run";
        PkOdbcTestSetup();
    }
    // psql's unaligned output of one query (UTF-8), without the last line end.
    static std::string Psql(const std::string& sql) {
        // -X skips psql's startup file and -At prints bare rows with fields joined by |. The query
        // sits inside single quotes for the shell, and stderr is merged, so an error message
        // becomes the result.
        std::string command = "psql -X -At -v ON_ERROR_STOP=1 -c '" + sql + "' 2>&1";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                text.append(buffer, n);
            pclose(pipe);
        }
        // Trailing line ends are removed so that results compare without a final newline.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
};

TEST_F(OdbcPostgresTest, OpensTheSourceAndReportsTheDriversConnectString) {
    CPkODBCDatabase db("VeltroPg");
    EXPECT_EQ(ThrownText([&] { db.Open(true); }), "ODBC Datenbanken m\xFCssen schon angelegt sein!");
    ASSERT_TRUE(db.Open(false));
    std::string connect = static_cast<const char*>(db.GetConnectString());
    // The driver's connect string names the database the source uses.
    EXPECT_NE(connect.find("DATABASE=postgres"), std::string::npos) << connect;
    std::string error = ThrownText([&] { db.ExecuteSql("select * from no_such_table"); });
    EXPECT_NE(error.find("no_such_table"), std::string::npos) << error;
}

TEST_F(OdbcPostgresTest, WritesAnAddressTableWithIndexesAndGermanText) {
    const char* table = "Adressen \xDC"; // "Adressen Ü": mixed case and a blank need quoting
    CPkOutputFilterODBC out;
    out.UseDB("VeltroPg");
    PkDescribeAddressTable(out, table);
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "1",
                           "Hauptstra\xDF"
                           "e 5",
                           "M\xFC"
                           "nchen"));
    EXPECT_TRUE(PkWriteRow(out, "", "'); drop table x; --", "K\xF6ln"));
    out.ReleaseDB();

    // psql reads and prints UTF-8, so names and values are compared in UTF-8 while the writer was
    // given Cp1252 text.
    std::string utf8Table = Cp1252ToUtf8(table);
    // Descending by Ort puts the first written row first; the empty Nr prints as nothing.
    EXPECT_EQ(Psql("select \"Nr\", \"Straße\", \"Ort\" from \"" + utf8Table + "\" order by \"Ort\" desc"),
              "1|Hauptstraße 5|München\n|'); drop table x; --|Köln");
    // Index names are the table name plus 1 and 2; each '\\'' closes the shell quote, adds a
    // single quote and reopens it.
    EXPECT_EQ(Psql("select indexname from pg_indexes where tablename = '\\''" + utf8Table +
                   "'\\'' order by indexname"),
              utf8Table + "1\n" + utf8Table + "2");
}

TEST_F(OdbcPostgresTest, AFailedRewriteKeepsTheOldTable) {
    CPkODBCDatabase db("VeltroPg");
    {
        CPkOutputFilterODBC out;
        out.UseDB(&db);
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init());
        EXPECT_TRUE(PkWriteRow(out, "1", "alt", "A"));
        out.ReleaseFile();
    }
    {
        CPkOutputFilterODBC out;
        out.UseDB(&db);
        PkDescribeAddressTable(out, "T");
        ASSERT_TRUE(out.Init()); // the existing table is dropped inside the transaction
        EXPECT_TRUE(PkWriteRow(out, "2", "neu", "N"));
        // A Nr that is not a number, together with a 50-character street, makes this row throw;
        // the writer then ends without ReleaseFile.
        EXPECT_NE(ThrownText([&] { PkWriteRow(out, "zu gro\xDF", std::string(50, 'x').c_str(), "N"); }),
                  "(nothing thrown)");
    }
    db.Close();
    // The rollback also undid the drop, so the old table with its row is still there.
    EXPECT_EQ(Psql("select \"Nr\", \"Straße\" from \"T\""), "1|alt");
}

TEST_F(OdbcPostgresTest, ReadsTablesAndStatementsWithTheServersValueTypes) {
    CPkOutputFilterODBC out;
    out.UseDB("VeltroPg");
    PkDescribeAddressTable(out, "Lesen \xC4");
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(PkWriteRow(out, "7", "Gr\xFCner Weg", "G\xF6ttingen"));
    EXPECT_TRUE(PkWriteRow(out, "8", "", "Bonn"));
    out.ReleaseDB();

    CPkInputFilterODBC in("VeltroPg");
    in.Init("");
    in.InitTable("Lesen \xC4", CPkInputFilterDB::table, false);
    EXPECT_EQ(PkReaderColNames(in), "Nr|Stra\xDF"
                                    "e|Ort");
    EXPECT_EQ(in.NumRows(), 2);
    // Rows can be reached by index out of order, here the second before the first.
    ASSERT_TRUE(in.AbsoluteRow(1));
    // The empty street comes back as empty text between the separators.
    EXPECT_EQ(PkReaderRow(in), "8||Bonn");
    ASSERT_TRUE(in.AbsoluteRow(0));
    EXPECT_EQ(PkReaderRow(in), "7|Gr\xFCner Weg|G\xF6ttingen");

    // Each column has a different server type, to check how the reader turns each one into text.
    in.InitTable("select date '2007-03-09' as d, true as b, 2.5::float8 as f, 3.0::float4 as g, null as n, "
                 "12.50::numeric as c, 5::smallint as s",
                 CPkInputFilterDB::sql, false);
    ASSERT_TRUE(in.FirstRow());
    // The date comes out as month, day and two-digit year separated by blanks, the boolean as
    // true, the float8 in %e form and the float4 3.0 as 3. The null is empty, the numeric keeps
    // its two decimals and the smallint is a plain number.
    EXPECT_EQ(PkReaderRow(in), "03 09 07|true|2.500000e+00|3||12.50|5");
}

} // namespace
