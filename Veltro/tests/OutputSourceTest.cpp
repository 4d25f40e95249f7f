// The result source over a real project database: selection, the stored query's text,
// the values with their combinations and formats, and a statement the engine refuses.
#include "OutputSource.h"
#include "ExportMarks.h"
#include "FilterColumns.h"
#include "OutputTestSupport.h"
#include "PlannerStatistics.h"

#include <gtest/gtest.h>

// Fixture with three result rows whose status codes and marks differ, so each filter below keeps a
// known subset.
class OutputSource : public COutputProjectTest {
protected:
    void SetUp() override {
        COutputProjectTest::SetUp();
        // The trailing numbers are VerStat, ErgStat and VerStatDiff: only row 2 has ErgStat 1, and
        // the VerStatDiff values are 10, 20 and 52.
        AddRows({{1, "M\xFCller", "GmbH", "Anna", "Dr.", "20095", "Hamburg", "Hauptstr.", "", 1, 0, 10},
                 {2, "Kurz", "Erben", "Jan", "", "10115", "Berlin", "Linden", "3a", 2, 1, 20},
                 {3, "Adler", "", "Eva", "Prof.", "80331", "M\xFCnchen", "Ring", "1", 5, 0, 52}});
        // Read before the source exists, so later checks compare the stored query against its
        // untouched text.
        m_Base = StoredSelectNeu();
        m_pSource = std::make_unique<COutputSource>(m_Db, m_pConfig.get(), m_Texts);
    }
    void TearDown() override {
        // The source goes first, while the database it was built on is still open.
        m_pSource.reset();
        COutputProjectTest::TearDown();
    }
    std::string Value(long row, int column) {
        // Starts as unset so a test can tell when GetValue left the value alone, as for a row or
        // column outside the result.
        CPkString value("unset");
        m_pSource->GetValue(row, column, value);
        return static_cast<const char*>(value);
    }
    // Every row's values joined by "|", rows by "/".
    std::string Table() {
        std::string table;
        // Reads rows in ascending order, the in-turn reading that RowsReadInTurnAndByJumpsAgree
        // compares with jumps.
        for (long r = 0; r < m_pSource->GetNumRows(); ++r) {
            for (int c = 0; c < m_pSource->GetNumColumns(); ++c)
                table += (c ? "|" : "") + Value(r, c);
            table += "/";
        }
        return table;
    }

    std::string m_Base;
    std::unique_ptr<COutputSource> m_pSource;
};

TEST_F(OutputSource, RebuildStoresTheComposedQueryAndCloseRestoresTheBase) {
    ShowColumns({colNr, colName});
    // NStatus 10:52: becomes an OR over VerStatDiff and EStatus 0: a clause on ErgStat; rows 1 and
    // 3 pass, and sorting by Ort keeps row 1 first.
    SetFilter("NStatus", "10:52:");
    SetFilter("EStatus", "0:");
    m_pSource->SetSortColumn("Ort");
    EXPECT_TRUE(m_pSource->Rebuild());
    EXPECT_EQ(
        m_Base + " AND ( [VerStatDiff] = 10 OR [VerStatDiff] = 52 ) AND ( [ErgStat] = 0 ) ORDER BY [n].[Ort]",
        StoredSelectNeu());
    EXPECT_EQ("1|M\xFCller/3|Adler/", Table());
    EXPECT_FALSE(m_pSource->Rebuild()); // nothing changed
    m_pSource->Close();
    EXPECT_EQ(m_Base, StoredSelectNeu());
    EXPECT_EQ(0, m_pSource->GetNumRows());
    // Rebuilt again so that the destructor, not Close, has a composed query to restore.
    m_pSource->Rebuild();
    m_pSource.reset(); // the destructor closes too
    EXPECT_EQ(m_Base, StoredSelectNeu());
}

TEST_F(OutputSource, ABaseQueryEndingInASemicolonTakesTheClausesBeforeIt) {
    // The semicolon is cut before clauses are appended, and BaseQuery then equals the text without
    // it; NStatus 20: leaves only row 2.
    m_Db.SetQuerySql("SelectNeu", (m_Base + ";").c_str());
    SetFilter("NStatus", "20:");
    m_pSource->Rebuild();
    EXPECT_EQ(1, m_pSource->GetNumRows());
    EXPECT_EQ(m_Base, std::string(m_pSource->BaseQuery()));
}

TEST_F(OutputSource, ClausesLeftInTheStoredQueryDoNotBecomePartOfTheBase) {
    // The stored text already carries clauses as a previous composition leaves them; they are
    // stripped, so ErgStat = 1 does not narrow the result to row 2, and Close writes back the bare
    // base.
    m_Db.SetQuerySql("SelectNeu", (m_Base + " AND ( [ErgStat] = 1 ) ORDER BY [n].[Nr]").c_str());
    ShowColumns({colNr});
    m_pSource->Rebuild();
    EXPECT_EQ("1/2/3/", Table());
    m_pSource->Close();
    EXPECT_EQ(m_Base, StoredSelectNeu());
}

TEST_F(OutputSource, SelectionByStatusSearchAndExportMark) {
    ShowColumns({colNr});
    // With NewState 0 the VStatus list decides: 1:3: keeps row 1 only, while 1:2:4: below keeps
    // all three rows.
    SetFilter("NewState", 0);
    SetFilter("VStatus", "1:3:"); // the shipped plain list: codes 1 and 3
    SetFilter("EStatus", "0:1:");
    m_pSource->Rebuild();
    EXPECT_EQ("1/", Table());
    SetFilter("VStatus", "1:2:4:");
    m_pSource->SetSortColumn("Titel");
    m_pSource->Rebuild();
    EXPECT_EQ("2/1/3/", Table()); // "" < "Dr." < "Prof."
    m_pSource->SetSearchColumn("Ort");
    // ? stands for one character and * for the rest, so only row 3's Ort matches.
    m_pSource->SetSearchPattern("M?nch*");
    m_pSource->Rebuild();
    EXPECT_EQ("3/", Table());
    m_pSource->SetSearchPattern("");
    // The Export filter drops rows already marked exported; row 2 is marked just before, so rows 1
    // and 3 remain.
    SetFilter("Export", 1);
    m_Db.Execute("UPDATE DatenNeu SET exported = 1 WHERE Nr = 2");
    m_pSource->Rebuild();
    EXPECT_EQ("1/3/", Table());
    // An empty VStatus list selects no row at all, not every row.
    SetFilter("VStatus", "");
    m_pSource->Rebuild();
    EXPECT_EQ(0, m_pSource->GetNumRows());
}

TEST_F(OutputSource, AQuoteInTheSearchPatternFindsTheName) {
    AddRows({{4, "O'Neil", "", "", "", "", "", "", "", 1, 0, 10}});
    m_pSource->SetSearchColumn("Name");
    // The quote must reach the SQL doubled; reading row 0 positions the source, so GetRecordNumber
    // then reports that row's Nr.
    m_pSource->SetSearchPattern("O'N*");
    m_pSource->Rebuild();
    ASSERT_EQ(1, m_pSource->GetNumRows());
    EXPECT_EQ(4, [&] {
        CPkString v;
        m_pSource->GetValue(0, 0, v);
        return m_pSource->GetRecordNumber();
    }());
}

TEST_F(OutputSource, ColumnNamesForScreenAndFile) {
    ShowColumns({colName, colStr, colErgStat});
    m_pSource->Rebuild();
    CPkString name;
    // Without the third argument the screen name is given; with true, the name used in files.
    m_pSource->GetColumnName(1, name);
    EXPECT_EQ("Stra\xDF"
              "e/Postfach",
              std::string(name));
    m_pSource->GetColumnName(2, name, true);
    EXPECT_EQ("ESTATUS", std::string(name));
    m_pSource->GetColumnName(3, name, true);
    EXPECT_EQ("Error", std::string(name));
    // Index 3 lies past the three shown columns and -1 before them; both yield Error.
    m_pSource->GetColumnName(-1, name);
    EXPECT_EQ("Error", std::string(name));
    // After ColumnValues changes and a rebuild, column 0's names follow the new setting: mixed
    // case on screen, upper case for files.
    m_pConfig->SetValue("Configuration", "ColumnValues", "5:6:7:");
    m_pSource->Rebuild();
    m_pSource->GetColumnName(0, name);
    EXPECT_EQ("Firma1", std::string(name));
    m_pSource->GetColumnName(0, name, true);
    EXPECT_EQ("FIRMA1", std::string(name));
}

TEST_F(OutputSource, CombinationsTakeTheirPartnersEvenWhenHidden) {
    ShowColumns({colName, colNamenszusatz, colVorname, colStr, colHausnummer});
    SetFilter("StrasseHnr", 1);
    SetFilter("NameVorname", 1);
    SetFilter("NameZusatz", 1);
    m_pSource->Rebuild();
    // Vorname joins before Name and Zusatz after it, Hausnummer after Str; the partner columns
    // show empty, and an empty partner still leaves its space, as after row 1's street and row 3's
    // name.
    EXPECT_EQ("Anna M\xFCller GmbH|||Hauptstr. |/Jan Kurz Erben|||Linden 3a|/Eva Adler |||Ring 1|/", Table());
    // Vorname and Hausnummer are hidden now, yet their values still join Name and Str.
    ShowColumns({colName, colStr});
    SetFilter("NameZusatz", 0);
    m_pSource->Rebuild();
    EXPECT_EQ("Anna M\xFCller|Hauptstr. /Jan Kurz|Linden 3a/Eva Adler|Ring 1/", Table());
}

TEST_F(OutputSource, StatusTextsOnScreenAndCodesForFiles) {
    ShowColumns({colVerStat, colErgStat});
    m_pSource->Rebuild();
    // Under the default selection the VerStat column shows the VerStatDiff codes 10, 20 and 52.
    EXPECT_EQ("10|0/20|1/52|0/", Table());
    // Text mode puts the code in parentheses before its text.
    m_pSource->SetStatusTextMode(true);
    EXPECT_EQ("(10) Anschrift korrekt", Value(0, 0));
    EXPECT_EQ("(1) Postfacherg\xE4nzung gew\xFCnscht, noch nicht gepr\xFC"
              "ft",
              Value(1, 1));
    // With NewState 0 the column takes VerStat instead, so row 3 shows code 5.
    SetFilter("NewState", 0);
    SetFilter("VStatus", "0:1:2:3:4:5:6:");
    m_pSource->Rebuild();
    EXPECT_EQ("(5) Anschrift nicht pr\xFC"
              "fbar",
              Value(2, 0));
    m_Db.Execute("UPDATE DatenNeu SET ErgStat = 9 WHERE Nr = 3");
    // Code 9 must be listed in EStatus, or row 3 would leave the selection before its text is
    // looked up.
    SetFilter("EStatus", "0:1:9:");
    m_pSource->Rebuild();
    EXPECT_EQ("", Value(2, 1)); // no text for code 9
}

TEST_F(OutputSource, UmlautsGoBeforeCapitals) {
    ShowColumns({colName, colOrt});
    SetFilter("NoUmlaute", 1);
    SetFilter("Uppercase", 1);
    // NoUmlaute expands umlauts before Uppercase runs, so each comes out as two capitals.
    EXPECT_TRUE(m_pSource->Rebuild());
    EXPECT_EQ("MUELLER|HAMBURG", Value(0, 0) + "|" + Value(0, 1));
    EXPECT_EQ("ADLER|MUENCHEN", Value(2, 0) + "|" + Value(2, 1));
    // Row 3 and column 2 lie outside the three rows and two columns, so the value stays unset.
    EXPECT_EQ("unset", Value(3, 0));
    EXPECT_EQ("unset", Value(0, 2));
}

// Fields as they stand are measured without being copied; the others as formatted.
TEST_F(OutputSource, LongestValuesAreThoseOfTheFormattedValues) {
    // Name's 6 is its longest name, Str's 9 is Hauptstr., VerStat's 2 the two-digit codes.
    ShowColumns({colName, colVorname, colStr, colOrt, colVerStat, colTitel});
    m_pSource->Rebuild();
    EXPECT_EQ((std::vector<int>{6, 4, 9, 7, 2, 5}), m_pSource->LongestValues());
    SetFilter("StrasseHnr", 1);
    SetFilter("NameVorname", 1);
    SetFilter("NoUmlaute", 1);
    m_pSource->Rebuild();
    // After combining, Name grows to 12 (Anna Mueller), the emptied Vorname counts as 1, Str gains
    // the joining space (10) and Ort grows to 8 with the expanded umlaut.
    EXPECT_EQ((std::vector<int>{12, 1, 10, 8, 2, 5}), m_pSource->LongestValues());
    m_pSource->SetStatusTextMode(true);
    // In text mode the measure is exactly that of the base COutputFilterSource.
    EXPECT_EQ(m_pSource->COutputFilterSource::LongestValues(), m_pSource->LongestValues());
    // Reading rows in turn afterwards starts from the first row in the sorted order.
    EXPECT_EQ("Anna Mueller", Value(0, 0));
    EXPECT_EQ("Eva Adler", Value(2, 0));
}

TEST_F(OutputSource, RowsReadInTurnAndByJumpsAgree) {
    SetFilter("StrasseHnr", 1);
    m_pSource->Rebuild();
    std::string inTurn = Table();
    std::vector<std::string> rows;
    // Reading from the last row back forces jumps; inserting each row at the front restores
    // ascending order for the comparison.
    for (long r = m_pSource->GetNumRows() - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < m_pSource->GetNumColumns(); ++c)
            row += (c ? "|" : "") + Value(r, c);
        rows.insert(rows.begin(), row + "/");
    }
    std::string byJumps;
    for (const std::string& row : rows)
        byJumps += row;
    EXPECT_EQ(inTurn, byJumps);
    EXPECT_FALSE(m_pSource->Failed());
    // Rows that vanish after the count make the reading fail instead of shifting rows.
    m_pSource->Rebuild();
    ASSERT_EQ(3, m_pSource->GetNumRows());
    // Reading row 0 starts in-turn reading over a count of three; once Nr 3 is deleted the third
    // row is missing, and Failed reports it.
    Value(0, 0);
    m_Db.Execute("DELETE FROM DatenNeu WHERE Nr = 3");
    Value(1, 0);
    Value(2, 0);
    EXPECT_TRUE(m_pSource->Failed());
}

TEST_F(OutputSource, AClosedSourceHoldsNoTable) {
    m_pSource->Rebuild();
    Value(0, 0);
    Value(1, 0); // reading in turn has begun
    m_pSource->Close();
    // CreateOrderTable succeeding on the table the source was reading shows that Close released it
    // even mid-read.
    EXPECT_TRUE(CreateOrderTable(m_Db, orderTableNeu));
    EXPECT_EQ(m_Base, StoredSelectNeu());
}

TEST_F(OutputSource, TheDeliveredRecordIsReadOnRequest) {
    m_pSource->Rebuild();
    // Null until a row has been read; reading row 1 then delivers that record's Vorname, Jan.
    EXPECT_EQ(nullptr, m_pSource->OldRecord());
    Value(1, 0);
    CPkDbRecordset* old = m_pSource->OldRecord();
    ASSERT_NE(nullptr, old);
    EXPECT_EQ("Jan", old->GetField("Vorname").AsText());
}

TEST_F(OutputSource, AStatementTheEngineRefusesGivesAMessageAndNoRows) {
    // Without DatenAlt the composed statement fails when run; the source gives no rows, logs
    // E:2040 and still restores the base query.
    m_Db.DropTable("DatenAlt");
    m_pSource->Rebuild();
    EXPECT_EQ(0, m_pSource->GetNumRows());
    EXPECT_EQ("unset", Value(0, 0));
    EXPECT_TRUE(Logged("E:2040 Die Auswahl der Ergebnisse kann nicht ausgef\xC3\xBChrt werden."));
    EXPECT_EQ(m_Base, StoredSelectNeu());
}

TEST_F(OutputSource, WithoutAProjectFileNothingIsBuilt) {
    // With a null project file Rebuild returns false and the stored query stays as it was.
    COutputSource none(m_Db, nullptr, m_Texts);
    EXPECT_FALSE(none.Rebuild());
    EXPECT_EQ(0, none.GetNumRows());
    EXPECT_EQ(m_Base, StoredSelectNeu());
}

class ExportMarks : public COutputProjectTest {
protected:
    // Adds the numbers in the given order, duplicates included, under the given run limit and
    // selection.
    static CWrittenRecords Written(std::initializer_list<long> numbers, std::size_t maxRuns = 10,
                                   const char* selection = "") {
        CWrittenRecords records(maxRuns);
        records.SetSelection(selection);
        for (long n : numbers)
            records.Add(n);
        return records;
    }
};

TEST_F(ExportMarks, MarkingAndResettingChangeAllOrNothing) {
    AddRows({Row(1, "A"), Row(2, "B"), Row(3, "C"), Row(5, "E"), Row(6, "F")});
    // The numbers arrive unsorted and with 2 twice; exactly the listed ones are marked.
    EXPECT_TRUE(MarkExported(m_Db, Written({6, 2, 3, 2, 5})));
    EXPECT_EQ("1=0 2=1 3=1 5=1 6=1 ", ExportedMarks());
    EXPECT_TRUE(ResetExportMarks(m_Db));
    EXPECT_EQ("1=0 2=0 3=0 5=0 6=0 ", ExportedMarks());
    m_Db.Execute("UPDATE DatenNeu SET exported = 1 WHERE Nr = 1");
    // The trigger aborts any update of Nr 6.
    m_Db.Execute("CREATE TRIGGER stop BEFORE UPDATE ON DatenNeu WHEN NEW.Nr = 6 "
                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    // Nr 2 stays unmarked, so a partial mark is undone; the failed reset likewise leaves Nr 1 at
    // 1.
    EXPECT_FALSE(MarkExported(m_Db, Written({2, 6})));
    EXPECT_FALSE(ResetExportMarks(m_Db));
    EXPECT_EQ("1=1 2=0 3=0 5=0 6=0 ", ExportedMarks());
    EXPECT_TRUE(Logged("E:2041"));
}

// Past its runs the list gives way to the selection, which must name the same records.
TEST_F(ExportMarks, ManyRunsAreMarkedThroughTheSelection) {
    AddRows({Row(1, "A"), Row(2, "B"), Row(3, "C"), Row(5, "E"), Row(6, "F")});
    // 1, 3 and 5 form three runs, over the limit of 2, so the odd-number selection does the
    // marking.
    EXPECT_TRUE(MarkExported(m_Db, Written({1, 3, 5}, 2, "SELECT Nr FROM DatenNeu WHERE Nr % 2 = 1")));
    EXPECT_EQ("1=1 2=0 3=1 5=1 6=0 ", ExportedMarks());
    ASSERT_TRUE(ResetExportMarks(m_Db));
    // Without a selection every run is kept.
    EXPECT_TRUE(MarkExported(m_Db, Written({6, 1, 3, 5}, 2)));
    EXPECT_EQ("1=1 2=0 3=1 5=1 6=1 ", ExportedMarks());
}

class PlannerStatistics : public COutputProjectTest {};

TEST_F(PlannerStatistics, CoverEveryIndexAgainAfterOneWasRebuilt) {
    AddRows({Row(1, "A"), Row(2, "B")});
    auto indexesWithStatistics = [&] {
        CPkDbRecordset rows;
        rows.Open(m_Db, "SELECT count(*) FROM sqlite_stat1 WHERE tbl IN ('DatenNeu', 'DatenAlt')");
        return rows.GetField(0).AsLong();
    };
    EnsurePlannerStatistics(m_Db);
    // Both tables' indexes together give 5 rows in sqlite_stat1.
    EXPECT_EQ(5, indexesWithStatistics());
    // Recreating idxneu4 drops its statistics row, leaving 4; the second call must notice the gap
    // rather than treat statistics as present.
    m_Db.Execute("DROP INDEX idxneu4; CREATE INDEX idxneu4 ON DatenNeu (VerStatDiff)");
    EXPECT_EQ(4, indexesWithStatistics());
    EnsurePlannerStatistics(m_Db);
    EXPECT_EQ(5, indexesWithStatistics());
}
