#include "PkDbTestSupport.h"

#include <pkmfcext/PkDbCommand.h>
#include <pkmfcext/PkDbIndexPause.h>
#include <pkmfcext/PkDbRecordset.h>

class PkDbCommandTest : public CPkDbTestBase {
protected:
    void SetUp() override {
        CPkDbTestBase::SetUp();
        CreateDb();
        m_Db.Execute("CREATE TABLE Daten (Nr INTEGER, Name TEXT, Stat INTEGER);"
                     "INSERT INTO Daten VALUES (1, 'a', 9), (2, 'b', 9), (3, 'c', 9)");
    }
    std::string Row(int nr) {
        CPkDbRecordset rs;
        rs.Open(m_Db, ("SELECT Name, Stat FROM Daten WHERE Nr = " + std::to_string(nr)).c_str());
        return rs.GetField(0).AsText() + "|" + rs.GetField(1).AsText();
    }
};

// Declared parameters are bound by position; values not set again stay for the next run,
// texts cross in code page 1252, and a number without a row changes nothing.
TEST_F(PkDbCommandTest, RunsOnePreparedUpdateForManyRows) {
    CPkDbCommand update(m_Db, "PARAMETERS [pName] TEXT, [pStat] LONG, [pNr] LONG; "
                              "UPDATE Daten SET [Name] = [pName], [Stat] = [pStat] WHERE [Nr] = [pNr]");
    EXPECT_EQ(3, update.ParameterCount());
    update.SetParameter(0, CPkDbValue("M\xFCller"));
    update.SetParameter(1, CPkDbValue(2));
    update.SetParameter(2, CPkDbValue(1));
    EXPECT_EQ(1, update.Execute());
    update.SetParameter(2, CPkDbValue(3));
    EXPECT_EQ(1, update.Execute());
    update.SetParameter(2, CPkDbValue(7));
    EXPECT_EQ(0, update.Execute());
    update.SetParameter(5, CPkDbValue(1)); // outside the declared ones: ignored
    EXPECT_EQ("M\xFCller|2", Row(1));
    EXPECT_EQ("b|9", Row(2));
    EXPECT_EQ("M\xFCller|2", Row(3));
}

// A refused statement throws at once; an engine error while running throws and leaves
// the command usable for the next values.
TEST_F(PkDbCommandTest, EngineErrorsAreThrownWithTheEngineText) {
    EXPECT_NE(std::string::npos,
              ThrownText([&] { CPkDbCommand bad(m_Db, "UPDATE Fehlt SET a = 1"); }).find("no such table"));
    m_Db.Execute("CREATE UNIQUE INDEX idx ON Daten (Name)");
    CPkDbCommand rename(
        m_Db, "PARAMETERS [pName] TEXT, [pNr] LONG; UPDATE Daten SET Name = [pName] WHERE Nr = [pNr]");
    rename.SetParameter(0, CPkDbValue("b"));
    rename.SetParameter(1, CPkDbValue(1));
    EXPECT_NE(std::string::npos, ThrownText([&] { rename.Execute(); }).find("UNIQUE"));
    rename.SetParameter(0, CPkDbValue("x"));
    EXPECT_EQ(1, rename.Execute());
    EXPECT_EQ("x|9", Row(1));
}

class PkDbIndexPauseTest : public PkDbCommandTest {
protected:
    std::vector<std::string> Indexes() {
        std::vector<std::string> sql;
        CPkDbRecordset rs;
        rs.Open(m_Db,
                "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Daten' ORDER BY name");
        for (; !rs.IsEOF(); rs.MoveNext())
            sql.push_back(rs.GetField(0).AsText());
        return sql;
    }
    void SetUp() override {
        PkDbCommandTest::SetUp();
        m_Db.Execute("CREATE UNIQUE INDEX a_nr ON Daten (Nr); CREATE INDEX b_stat ON Daten (Stat);"
                     "CREATE INDEX c_name ON Daten (Name) WHERE Name IS NOT NULL");
        m_Before = Indexes();
    }
    std::vector<std::string> m_Before;
};

// Only the unique index stays while the rows change; afterwards the others are back as
// they were, and a rollback in between brings them back too.
TEST_F(PkDbIndexPauseTest, SecondaryIndexesComeBackAsTheyWere) {
    {
        CPkDbTransaction transaction(m_Db);
        CPkDbIndexPause pause(m_Db, "Daten");
        EXPECT_EQ(std::vector<std::string>{m_Before[0]}, Indexes());
        m_Db.Execute("UPDATE Daten SET Stat = 2");
        pause.Resume();
        transaction.Commit();
    }
    EXPECT_EQ(m_Before, Indexes());
    {
        CPkDbTransaction transaction(m_Db);
        CPkDbIndexPause pause(m_Db, "Daten");
        m_Db.Execute("UPDATE Daten SET Stat = 3");
    }
    EXPECT_EQ(m_Before, Indexes());
    EXPECT_EQ("a|2", Row(1));
    EXPECT_NE(std::string::npos,
              ThrownText([&] { CPkDbIndexPause outside(m_Db, "Daten"); }).find("Transaktion"));
    EXPECT_EQ(m_Before, Indexes());
}

// Setting all indexes aside lets rows in that a unique index would refuse until Resume,
// which then fails, so the transaction rolls the rows and the indexes back together.
TEST_F(PkDbIndexPauseTest, AllIndexesAsideAndAUniqueOneBrokenMeanwhile) {
    {
        CPkDbTransaction transaction(m_Db);
        CPkDbIndexPause pause(m_Db, "Daten", CPkDbIndexPause::all);
        EXPECT_TRUE(Indexes().empty());
        m_Db.Execute("INSERT INTO Daten VALUES (4, 'd', 9)");
        pause.Resume();
        transaction.Commit();
    }
    EXPECT_EQ(m_Before, Indexes());
    {
        CPkDbTransaction transaction(m_Db);
        CPkDbIndexPause pause(m_Db, "Daten", CPkDbIndexPause::all);
        m_Db.Execute("INSERT INTO Daten VALUES (4, 'e', 9)");
        EXPECT_NE(std::string::npos, ThrownText([&] { pause.Resume(); }).find("UNIQUE"));
    }
    EXPECT_EQ(m_Before, Indexes());
    CPkDbRecordset count;
    count.Open(m_Db, "SELECT count(*) FROM Daten");
    EXPECT_EQ(4, count.GetField(0).AsLong());
}
