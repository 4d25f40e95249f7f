/*
 * Exercises CPkDbEngine and CPkDbDatabase on SQLite files named through PathOf. The tests cover
 * engine start and version, failing creates and opens, the text and code carried by engine
 * exceptions, how CP1252 texts are stored, nested transactions, table, field and index
 * definitions, stored queries, and how recordsets close along with their database. Most tests
 * begin with CreateDb(), which fills m_Db. A check that compares against "(nothing thrown)" with
 * EXPECT_NE asserts that the call threw; an exact compare checks the message itself.
 */
#include "PkDbTestSupport.h"

#include <pktools/PkCp1252.h>

#include <fstream>
#include <iterator>

class PkDbDatabaseTest : public CPkDbTestBase {};

// Start(0) gives version 0, and a database created then reports format 0 and the fixed locale
// string. After Shutdown, Start(7) reports version 1. m_Db was opened before the restart and still
// runs statements; Execute returns 0 because CREATE TABLE changes no rows.
TEST_F(PkDbDatabaseTest, EngineKeepsTheVersionItWasStartedWith) {
    CPkDbEngine::Start(0);
    EXPECT_TRUE(CPkDbEngine::IsStarted());
    EXPECT_EQ(0, CPkDbEngine::Version());
    CreateDb();
    EXPECT_EQ(0, m_Db.FormatVersion());
    EXPECT_EQ(";LANGID=0x0409;CP=1252;COUNTRY=0", m_Db.Locale());
    CPkDbEngine::Shutdown();
    EXPECT_FALSE(CPkDbEngine::IsStarted());
    CPkDbEngine::Start(7); // anything but 0 selects the newer format
    EXPECT_EQ(1, CPkDbEngine::Version());
    // A database stays usable across a restart of the engine.
    EXPECT_EQ(0, m_Db.Execute("CREATE TABLE t (a INTEGER)"));
}

TEST_F(PkDbDatabaseTest, CreateRefusesAnExistingFileAndOpenNeedsADatabase) {
    // CreateDb leaves test.mdb on disk, so a second Create on the same path must refuse with a
    // message containing "existiert".
    CreateDb();
    m_Db.Close();
    CPkDbDatabase other;
    EXPECT_NE(std::string::npos,
              ThrownText([&] { other.Create(PathOf("test.mdb").c_str(), ""); }).find("existiert"));
    // Open never creates a file: on a missing path it throws the engine's text, and the next line
    // checks that no file appeared.
    EXPECT_EQ("unable to open database file", ThrownText([&] { other.Open(PathOf("missing.mdb").c_str()); }));
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing.mdb")));
    std::ofstream(PathOf("plain.txt")) << "Name;Vorname\nMeier;Anna\n" << std::string(600, 'x');
    // A file that is not a database is refused with the engine's own text, and after both failed
    // opens the object still counts as closed.
    EXPECT_EQ("file is not a database", ThrownText([&] { other.Open(PathOf("plain.txt").c_str()); }));
    EXPECT_FALSE(other.IsOpen());
    // The same object can open the existing file after the failures, and GetName returns the path
    // exactly as it was passed.
    other.Open(PathOf("test.mdb").c_str());
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(PathOf("test.mdb"), other.GetName());
}

TEST_F(PkDbDatabaseTest, EngineErrorsCarryTheEngineText) {
    CreateDb();
    // The bracketed name in the statement appears without brackets in the engine's message.
    std::string text = ThrownText([&] { m_Db.Execute("SELECT * FROM [Fehlt]"); });
    EXPECT_EQ("no such table: Fehlt", text);
    // Exceptions are thrown as CPkException pointers; dynamic_cast shows that this one is a
    // CPkDbException, with engine code 1 and the failing statement text unchanged.
    try {
        m_Db.Execute("update Fehlt set x = 1;");
    } catch (CPkException* e) {
        CPkExceptionGuard guard(e);
        auto* db = dynamic_cast<CPkDbException*>(e);
        ASSERT_NE(nullptr, db);
        EXPECT_EQ(1, db->EngineCode()); // SQLITE_ERROR
        EXPECT_EQ("update Fehlt set x = 1;", db->Statement());
    }
}

TEST_F(PkDbDatabaseTest, TextIsStoredAsUtf8AndReadAsCp1252) {
    CreateDb();
    // The names are given in CP1252 through the _cp literal, and so is the query text, so the
    // WHERE compare matches and the value read back is CP1252 again.
    CreateNamesTable(m_Db, "Namen", {"Müller"_cp, "Straße"_cp});
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT [Name] FROM [Namen] WHERE [Name] = 'Müller'"_cp);
    ASSERT_EQ(1, rs.RecordCount());
    EXPECT_EQ(std::string("Müller"_cp), rs.GetField("Name").AsText());
    rs.Close();
    m_Db.Close();
    std::ifstream file(PathOf("test.mdb"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The literal is split after the escape so the following 'e', itself a hex digit, is not
    // swallowed into the \x escape; the stored file must hold the multi-byte form and never the
    // single-byte form.
    EXPECT_NE(std::string::npos, bytes.find("Stra\xC3\x9F"
                                            "e"));
    EXPECT_EQ(std::string::npos, bytes.find("Stra\xDF"
                                            "e"));
}

// The inner transaction ends without Commit and rolls back only its own insert, so the depth is
// back to 1 and the outer commit keeps row 1. In the second block the insert into the missing
// table throws before Commit, so row 3 is rolled back. In the end t holds only row 1, the depth is
// 0, and CommitTrans with no transaction open throws.
TEST_F(PkDbDatabaseTest, TransactionsNestAndRollBackWhenLeftUncommitted) {
    CreateDb();
    m_Db.Execute("CREATE TABLE t (a INTEGER)");
    {
        CPkDbTransaction outer(m_Db);
        m_Db.Execute("INSERT INTO t VALUES (1)");
        {
            CPkDbTransaction inner(m_Db);
            m_Db.Execute("INSERT INTO t VALUES (2)");
        } // rolled back
        EXPECT_EQ(1, m_Db.TransactionDepth());
        outer.Commit();
    }
    try {
        CPkDbTransaction failing(m_Db);
        m_Db.Execute("INSERT INTO t VALUES (3)");
        m_Db.Execute("INSERT INTO fehlt VALUES (4)");
        failing.Commit();
    } catch (CPkException* e) {
        e->Delete();
    }
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT a FROM t");
    ASSERT_EQ(1, rs.RecordCount());
    EXPECT_EQ(1, rs.GetField(0).AsLong());
    EXPECT_EQ(0, m_Db.TransactionDepth());
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Db.CommitTrans(); }));
}

TEST_F(PkDbDatabaseTest, TableDefinitionsRoundTrip) {
    CreateDb();
    CPkDbTableDef def("DatenNeu");
    def.Add(CPkDbFieldDef::Long("Nr")).Add(CPkDbFieldDef::Text("Name")).Add(CPkDbFieldDef::Long("VerStat"));
    // Both indexed fields come back as required, Nr through idxneu1 and VerStat through idxneu2,
    // whose last flag is true. Text fields read back with size 255 and default "", and FieldDefs
    // finds the table whatever the case of its name.
    def.Add(CPkDbIndexDef::On("idxneu1", "Nr", true, true, true));
    def.Add(CPkDbIndexDef::On("idxneu2", "VerStat", false, false, true));
    m_Db.CreateTable(def);
    std::vector<CPkDbFieldDef> fields = m_Db.FieldDefs("datenneu");
    ASSERT_EQ(3u, fields.size());
    EXPECT_EQ(CPkDbFieldDef::longInt, fields[0].m_Type);
    EXPECT_TRUE(fields[0].m_bRequired);
    EXPECT_EQ(CPkDbFieldDef::text, fields[1].m_Type);
    EXPECT_EQ(255, fields[1].m_nSize);
    EXPECT_EQ(CPkDbValue(""), fields[1].m_Default);
    EXPECT_TRUE(fields[2].m_bRequired);
    EXPECT_EQ(std::vector<std::string>{"DatenNeu"}, m_Db.TableNames());

    // Unset text fields read "", a zero-length text is a valid value, and the primary
    // index refuses a second row with the same number.
    m_Db.Execute("INSERT INTO DatenNeu (Nr, VerStat) VALUES (1, 9)");
    // Row 1 leaves Name unset and row 2 sets it to ''. The default makes both equal to '', so the
    // query below counts 2.
    m_Db.Execute("INSERT INTO DatenNeu (Nr, Name, VerStat) VALUES (2, '', 9)");
    EXPECT_EQ("UNIQUE constraint failed: DatenNeu.Nr",
              ThrownText([&] { m_Db.Execute("INSERT INTO DatenNeu (Nr, VerStat) VALUES (1, 9)"); }));
    // Leaving out VerStat fails as a NOT NULL constraint, which shows that the required flag
    // became a column rule.
    EXPECT_EQ("NOT NULL constraint failed: DatenNeu.VerStat",
              ThrownText([&] { m_Db.Execute("INSERT INTO DatenNeu (Nr) VALUES (3)"); }));
    CPkDbRecordset rs;
    rs.Open(m_Db, "SELECT Name FROM DatenNeu WHERE Name = ''");
    EXPECT_EQ(2, rs.RecordCount());
}

TEST_F(PkDbDatabaseTest, AFailedTableDefinitionLeavesNothingBehind) {
    CreateDb();
    CPkDbTableDef def("T");
    def.Add(CPkDbFieldDef::Long("Nr"));
    def.Add(CPkDbIndexDef::On("idx", "Fehlt", false, false, false));
    // CreateTable fails at the index on an unknown column, and the field part is undone with it,
    // so the table does not exist afterwards and no transaction is left open.
    EXPECT_EQ("no such column: Fehlt", ThrownText([&] { m_Db.CreateTable(def); }));
    EXPECT_FALSE(m_Db.TableExists("T"));
    m_Db.DropTable("T"); // a missing table is no error
    EXPECT_EQ(0, m_Db.TransactionDepth());
}

TEST_F(PkDbDatabaseTest, UpgradeAddsAFieldAndAnIndexThatIgnoresNulls) {
    CreateDb();
    CreateNamesTable(m_Db, "DatenNeu", {"A", "B"});
    // HasField compares names without regard to case. The index made with its last flag true
    // accepts the existing rows, where the new field is null, and the update then reports 2 rows
    // changed.
    EXPECT_FALSE(m_Db.HasField("DatenNeu", "VerStatDiff"));
    m_Db.AddField("DatenNeu", CPkDbFieldDef::Long("VerStatDiff"));
    EXPECT_TRUE(m_Db.HasField("DatenNeu", "verstatdiff"));
    m_Db.CreateIndex("DatenNeu", CPkDbIndexDef::On("idxneu4", "VerStatDiff", false, false, false, true));
    EXPECT_EQ(2, m_Db.Execute("update DatenNeu set [VerStatDiff] = 90;"));
    // A required index on a filled table refuses nulls from then on.
    m_Db.AddField("DatenNeu", CPkDbFieldDef::Long("Extra"));
    // A required index cannot be built while Extra is null in existing rows; once the rows are
    // filled it builds, and from then on setting Extra to null is refused.
    EXPECT_NE("(nothing thrown)", ThrownText([&] {
                  m_Db.CreateIndex("DatenNeu", CPkDbIndexDef::On("idxextra", "Extra", false, false, true));
              }));
    m_Db.Execute("update DatenNeu set Extra = 1");
    m_Db.CreateIndex("DatenNeu", CPkDbIndexDef::On("idxextra", "Extra", false, false, true));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Db.Execute("update DatenNeu set Extra = NULL"); }));
}

TEST_F(PkDbDatabaseTest, StoredQueriesAreKeptByNameWithTheirText) {
    CreateDb();
    CreateNamesTable(m_Db, "DatenAlt", {"A"});
    const char* selectAlt = "PARAMETERS [NrParam] LONG; SELECT * FROM DatenAlt WHERE [Nr] = [NrParam]";
    m_Db.CreateQueryDef("SelectAlt", selectAlt);
    // Stored query names match in any case, Name() keeps the casing used at creation, SQL()
    // returns the full text including the PARAMETERS clause, and creating a second query under the
    // same name throws.
    EXPECT_TRUE(m_Db.QueryDefExists("selectalt"));
    CPkDbQueryDef query = m_Db.QueryDef("SELECTALT");
    EXPECT_EQ("SelectAlt", query.Name());
    EXPECT_EQ(selectAlt, query.SQL());
    ASSERT_EQ(1, query.ParameterCount());
    EXPECT_EQ("NrParam", query.ParameterName(0));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Db.CreateQueryDef("SelectAlt", "SELECT 1"); }));

    // A text the engine rejects is refused and the stored text stays.
    std::string text =
        ThrownText([&] { m_Db.SetQuerySql("SelectAlt", "SELECT * FROM DatenAlt WHERE Name LIKE 'a"); });
    // The engine's message is passed through unchanged, and the stored text stays as it was.
    EXPECT_EQ("unrecognized token: \"'a\"", text);
    EXPECT_EQ(selectAlt, m_Db.QueryDef("SelectAlt").SQL());
    m_Db.SetQuerySql("SelectAlt", "SELECT Name FROM DatenAlt");
    EXPECT_EQ("SELECT Name FROM DatenAlt", m_Db.QueryDef("SelectAlt").SQL());
    EXPECT_EQ(std::vector<std::string>{"SelectAlt"}, m_Db.QueryDefNames());
    // Deleting a name that is already gone does not throw, but asking for its definition does.
    m_Db.DeleteQueryDef("SelectAlt");
    m_Db.DeleteQueryDef("SelectAlt");
    EXPECT_FALSE(m_Db.QueryDefExists("SelectAlt"));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { m_Db.QueryDef("SelectAlt"); }));
}

TEST_F(PkDbDatabaseTest, ClosingTheDatabaseClosesItsRecordsets) {
    CreateDb();
    CreateNamesTable(m_Db, "T", {"A"});
    CPkDbRecordset rs;
    CPkDbTableRecordset table;
    rs.Open(m_Db, "SELECT * FROM T");
    table.Open(m_Db, "T");
    // Closing the database closes both kinds of recordset opened on it; afterwards reading a field
    // or starting AddNew throws.
    m_Db.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_NE("(nothing thrown)", ThrownText([&] { rs.GetField(0); }));
    EXPECT_NE("(nothing thrown)", ThrownText([&] { table.AddNew(); }));
}
