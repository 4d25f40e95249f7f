// The reader of desktop database files: SQLite tables, views, stored queries and
// statements made here, real Access files made by Access (read-only copies), and an
// Excel workbook made by a spreadsheet program.
#include <pkmfcext/PkDaoInputFilter.h>
#include <pktools/PkConfigFile.h>

#include "PkDbFilterTestSupport.h"

namespace {

// Each test gets a fresh SQLite file with a table whose name holds a character outside ASCII, a
// view over that table and a stored query. The file is closed so the reader opens it itself.
class DaoInputSqliteTest : public CPkDbTestBase {
protected:
    void SetUp() override {
        CPkDbTestBase::SetUp();
        CreateDb();
        // Row 2 has a NULL name and row 3 a NULL amount, so the tests show how empty fields print.
        // The view keeps only rows with Betrag over 2.75, which leaves row 1 (3.0) alone.
        m_Db.Execute(
            "CREATE TABLE \"Kunden \xDC\" (Nr INTEGER, Name TEXT, Betrag REAL);"
            "INSERT INTO \"Kunden \xDC\" VALUES (1, 'M\xFCller', 3.0), (2, NULL, 2.5), (3, 'Schmidt', NULL);"
            "CREATE VIEW Teure AS SELECT Name FROM \"Kunden \xDC\" WHERE Betrag > 2.75;");
        // The query keeps Nr 2 and 3 in descending order, so its first row is Nr 3.
        m_Db.CreateQueryDef("Namen", "SELECT Name, Nr FROM [Kunden \xDC] WHERE Nr >= 2 ORDER BY Nr DESC");
        m_Db.Close();
    }
};

TEST_F(DaoInputSqliteTest, ReadsATableWithCountNamesAndValueTexts) {
    CPkInputFilterDao in;
    EXPECT_EQ(in.InputFilterType(), 6);
    EXPECT_TRUE(in.GetFirstRowHasNames());
    in.Init(PathOf("test.mdb").c_str());
    in.InitTable("Kunden \xDC", CPkInputFilterDB::table, false);
    EXPECT_EQ(in.NumCols(), 3);
    EXPECT_EQ(in.NumRows(), 3);
    EXPECT_EQ(PkReaderColNames(in), "Nr|Name|Betrag");
    ASSERT_TRUE(in.FirstRow());
    // The REAL 3.0 prints as 3, while 2.5 prints in exponent form, as these expectations fix. A
    // NULL prints as an empty field between the separators.
    EXPECT_EQ(PkReaderRow(in), "1|M\xFCller|3");
    ASSERT_TRUE(in.NextRow());
    EXPECT_EQ(PkReaderRow(in), "2||2.500000e+00");
    ASSERT_TRUE(in.NextRow());
    EXPECT_EQ(PkReaderRow(in), "3|Schmidt|");
    EXPECT_FALSE(in.NextRow());
    // The end is sticky. A second NextRow is still false, no row is current, so every field is
    // empty and EmptyRow is true.
    EXPECT_FALSE(in.NextRow()); // stays at the end
    EXPECT_EQ(PkReaderRow(in), "||");
    EXPECT_TRUE(in.EmptyRow());
}

TEST_F(DaoInputSqliteTest, AbsoluteRowMovesBothWaysWithinTheCount) {
    CPkInputFilterDao in;
    in.Init(PathOf("test.mdb").c_str());
    in.InitTable("Kunden \xDC", CPkInputFilterDB::table, false);
    // Rows -1 and 3 lie outside the count of three. Later moves to 2, back to 0 and then NextRow
    // still work from the row reached.
    EXPECT_FALSE(in.AbsoluteRow(-1));
    EXPECT_FALSE(in.AbsoluteRow(3));
    ASSERT_TRUE(in.AbsoluteRow(2));
    EXPECT_EQ(PkReaderRow(in), "3|Schmidt|");
    ASSERT_TRUE(in.AbsoluteRow(0));
    EXPECT_EQ(PkReaderRow(in), "1|M\xFCller|3");
    ASSERT_TRUE(in.NextRow());
    EXPECT_EQ(PkReaderRow(in), "2||2.500000e+00");
}

TEST_F(DaoInputSqliteTest, ReadsViewsStoredQueriesAndStatements) {
    CPkInputFilterDao in;
    in.Init(PathOf("test.mdb").c_str());
    // A view is opened like a table. Only row 1 has Betrag over 2.75, so the count is 1.
    in.InitTable("Teure", CPkInputFilterDB::table, false);
    EXPECT_EQ(in.NumRows(), 1);
    ASSERT_TRUE(in.FirstRow());
    EXPECT_EQ(PkReaderRow(in), "M\xFCller");

    in.InitTable("Namen", CPkInputFilterDB::query, false);
    EXPECT_EQ(PkReaderColNames(in), "Name|Nr");
    EXPECT_EQ(in.NumRows(), 2);
    ASSERT_TRUE(in.FirstRow());
    EXPECT_EQ(PkReaderRow(in), "Schmidt|3");

    // The statement's result, a single count column, arrives as one field with the text 1.
    in.InitTable("SELECT count(*) AS n FROM [Kunden \xDC] WHERE Name LIKE 'M*'", CPkInputFilterDB::sql,
                 false);
    ASSERT_TRUE(in.FirstRow());
    EXPECT_EQ(PkReaderRow(in), "1");

    // These compare against the text ThrownText gives when nothing is thrown. They only check that
    // a missing table and a refused statement do throw.
    EXPECT_NE(ThrownText([&] { in.InitTable("Fehlt", CPkInputFilterDB::table, false); }), "(nothing thrown)");
    EXPECT_NE(ThrownText([&] { in.InitTable("SELEKT x", CPkInputFilterDB::sql, false); }),
              "(nothing thrown)");
}

TEST_F(DaoInputSqliteTest, SettingsReopenTheSameTable) {
    CPkInputFilterDao in;
    in.Init(PathOf("test.mdb").c_str());
    in.InitTable("Kunden \xDC", CPkInputFilterDB::table, false);
    CPkConfigFile cfg;
    // The written settings hold the table type as 1 and the file type as 6.
    in.WriteConfig(cfg, "InputFilter");
    CPkString text;
    cfg.GetValue("InputFilter", "tabletype", text);
    EXPECT_STREQ(text, "1");
    cfg.GetValue("InputFilter", "filetype", text);
    EXPECT_STREQ(text, "6");

    // The reader is made with 5. The stored file type is set back to 6 so ReadConfig switches it.
    // Init with an empty path then reopens the file and table named in the settings.
    CPkInputFilterDao back(5);
    cfg.SetValue("InputFilter", "filetype", "6");
    back.ReadConfig(cfg, "InputFilter");
    EXPECT_EQ(back.InputFilterType(), 6);
    back.Init("");
    EXPECT_EQ(back.NumRows(), 3);
    ASSERT_TRUE(back.AbsoluteRow(1));
    EXPECT_EQ(PkReaderRow(back), "2||2.500000e+00");

    // Stored zeros for both types leave the reader's current table type and file type unchanged.
    cfg.SetValue("InputFilter", "tabletype", 0); // a stored 0 keeps the current type
    cfg.SetValue("InputFilter", "filetype", 0);
    back.ReadConfig(cfg, "InputFilter");
    EXPECT_EQ(back.GetTableType(), CPkInputFilterDB::table);
    EXPECT_EQ(back.InputFilterType(), 6);
}

// A password adds a ";PWD=" part to the connect text, and an empty one removes it. A reader made
// with 5 puts "Excel 8.0;" in front.
TEST(DaoInputConnect, PasswordPartAndExcelConnectText) {
    CPkInputFilterDao access;
    EXPECT_STREQ(access.GetConnect(), "");
    access.Password("geheim");
    EXPECT_STREQ(access.GetConnect(), ";PWD=geheim");
    access.Password("");
    EXPECT_STREQ(access.GetConnect(), "");
    CPkInputFilterDao excel(5);
    EXPECT_EQ(excel.InputFilterType(), 5);
    excel.Password("x");
    EXPECT_STREQ(excel.GetConnect(), "Excel 8.0;;PWD=x");
}

// The Access sample files from outside the project, copied into a temporary directory.
class DaoInputAccessTest : public CPkDbTestBase {
protected:
    // Takes the first candidate directory that holds the file; an unset environment variable gives
    // an empty entry, which is skipped. The copy is made read-only for its owner.
    std::string Copy(const char* name) {
        std::filesystem::path from;
        for (const std::string& dir :
             {std::string(getenv("VELTRO_ACCESS_FIXTURES") ? getenv("VELTRO_ACCESS_FIXTURES") : ""),
              std::string(PKMFCEXT_TEST_DATA) + "/access",
              std::string(VELTRO_SOURCE_DIR) + "/../shared/fixtures/access",
              std::string(VELTRO_SOURCE_DIR) + "/../../shared/fixtures/access"})
            if (from.empty() && !dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / name))
                from = std::filesystem::path(dir) / name;
        if (from.empty())
            ADD_FAILURE() << "Access sample " << name << " not found: set VELTRO_ACCESS_FIXTURES";
        std::filesystem::path to = m_Dir / name;
        std::filesystem::copy_file(from, to);
        std::filesystem::permissions(to, std::filesystem::perms::owner_read);
        return to.string();
    }
};

TEST_F(DaoInputAccessTest, ReadsJetTablesWithTheirValueTypes) {
    CPkInputFilterDao in;
    in.Init(Copy("nwind.mdb").c_str());
    ASSERT_NE(in.GetDatabase(), nullptr);
    EXPECT_TRUE(in.GetDatabase()->IsJet());
    // The copy is read-only, so a DELETE through the database is expected to throw.
    EXPECT_NE(ThrownText([&] { in.GetDatabase()->ExecuteSql("DELETE FROM Products"); }), "(nothing thrown)");

    in.InitTable("Products", CPkInputFilterDB::table, false);
    EXPECT_EQ(in.NumRows(), 77);
    EXPECT_EQ(PkReaderColNames(in),
              "ProductID|ProductName|SupplierID|CategoryID|QuantityPerUnit|UnitPrice|UnitsInStock|"
              "UnitsOnOrder|ReorderLevel|Discontinued");
    ASSERT_TRUE(in.FirstRow());
    // Currency shows a comma decimal with a trailing currency character, and a yes/no field shows
    // as false.
    EXPECT_EQ(PkReaderRow(in), "1|Chai|1|1|10 boxes x 20 bags|18,00 \x80|39|0|10|false");

    in.InitTable("Ums\xE4tze", CPkInputFilterDB::table, false); // a name outside ASCII
    ASSERT_TRUE(in.AbsoluteRow(1));
    CPkString date, freight;
    in.Value(3, date);
    in.Value(7, freight);
    // Dates come back as month, day and two-digit year separated by spaces, as fixed here.
    EXPECT_STREQ(date, "11 16 94");
    EXPECT_STREQ(freight, "10,19 \x80");
    ASSERT_TRUE(in.AbsoluteRow(0)); // back: the engine reads from the start again
    in.Value(9, freight);
    EXPECT_STREQ(freight, "Carrera 52 con Ave. Bol\xEDvar #65-98 Llano Largo");

    // Products is a table, not a stored query, so opening it as a query throws.
    EXPECT_NE(ThrownText([&] { in.InitTable("Products", CPkInputFilterDB::query, false); }),
              "(nothing thrown)");
}

TEST_F(DaoInputAccessTest, ReadsAnAceFile) {
    CPkInputFilterDao in;
    // The settings name the table before Init, so Init opens the file and that table together. The
    // config is a function-local static, so the reference it returns outlives the call.
    in.ReadConfig(
        *[] {
            static CPkConfigFile cfg;
            cfg.SetValue("In", "table", "Asset Items");
            cfg.SetValue("In", "tabletype", 1);
            return &cfg;
        }(),
        "In");
    in.Init(Copy("ASampleDatabase.accdb").c_str());
    EXPECT_EQ(in.NumCols(), 13);
    ASSERT_TRUE(in.FirstRow());
    CPkString no, acquired, cost;
    in.Value(0, no);
    in.Value(7, acquired);
    in.Value(8, cost);
    EXPECT_STREQ(no, "30050");
    // The same date and currency text forms as the Jet file, here with a dot as the thousands
    // separator.
    EXPECT_STREQ(acquired, "09 02 97");
    EXPECT_STREQ(cost, "1.995,50 \x80");
}

TEST(DaoInputExcel, ReadsASheetWithTheFirstRowAsNames) {
    CPkInputFilterDao in(5);
    in.Init(PKMFCEXT_TEST_DATA "/adressen.xls");
    // The sheet is named with the trailing $ that the reader drops.
    in.InitTable("adressen$", CPkInputFilterDB::table, false);
    EXPECT_EQ(in.NumCols(), 13);
    EXPECT_EQ(in.NumRows(), 20);
    EXPECT_EQ(PkReaderColNames(in), "KdNr|Titel|Vorname|Name|Firma|Stra\xDF"
                                    "e|Hausnr|Postfach|PLZ|Ort|Info1|Info2|Info3");
    ASSERT_TRUE(in.FirstRow());
    // Empty cells give empty fields, and a date cell prints as day.month.year.
    EXPECT_EQ(PkReaderRow(in),
              "100003||Birgit|Richter||Kirchstr.|33||20195|Hamburg|27.07.2003||bei Nachbarn abgeben");
    // Record 19 is the last of 20, so NextRow after it is false.
    ASSERT_TRUE(in.AbsoluteRow(19));
    EXPECT_FALSE(in.NextRow());
    // The same sheet without $ has the same 20 rows, and a sheet not in the workbook throws.
    in.InitTable("adressen", CPkInputFilterDB::table, false);
    EXPECT_EQ(in.NumRows(), 20);
    EXPECT_NE(ThrownText([&] { in.InitTable("Tabelle2", CPkInputFilterDB::table, false); }),
              "(nothing thrown)");
}

TEST_F(DaoInputSqliteTest, AnUnreadableWorkbookAsksToLiftItsPassword) {
    // A plain-text file is not a workbook, so Init throws the message asking the user to lift a
    // password.
    std::ofstream(PathOf("kaputt.xls")) << "no workbook";
    CPkInputFilterDao in(5);
    EXPECT_EQ(
        ThrownText([&] { in.Init(PathOf("kaputt.xls").c_str()); }),
        "Diese Excel-Datei kann nicht gelesen werden. Falls die Datei durch ein Passwort gesch\xFCtzt ist, "
        "heben Sie diesen Passwortschutz in Excel auf.");
}

} // namespace
