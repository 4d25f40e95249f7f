// The filter settings as the page and the result source read them, and the clauses
// built from them.
#include "FilterClause.h"
#include "FilterStatusLists.h"
#include "TestDir.h"
#include "VLTProjectConfig.h"

#include <pktools/PkCp1252.h>

#include <gtest/gtest.h>

namespace {

// Status texts whose plain list holds exactly the codes the service gives in its fixed
// order (1, 2, 3, 5, 6), written as "Stati.txt" is.
CStatusTexts ServiceOrderTexts(const std::string& path) {
    // The file is written in binary so the "\r\n" line ends reach the reader unchanged. Each line
    // is kind;code;text, and the plain kind A lists codes 1, 2, 3, 5 and 6.
    std::ofstream(path, std::ios::binary) << "A;1;korrekt\r\nA;2;korrigiert\r\nA;3;mehrdeutig\r\n"
                                             "A;5;nicht pr\xFC"
                                             "fbar\r\nA;6;unzustellbar\r\n"
                                             "N;10;korrekt\r\nN;20;PLZ\r\nE;0;keine\r\nE;1;gew\xFCnscht\r\n";
    CStatusTexts texts;
    // Read returns an empty text on success. EXPECT is used instead of ASSERT because the helper
    // returns a value.
    EXPECT_EQ("", std::string(texts.Read(path.c_str())));
    return texts;
}

// m_bNewState false selects the plain status list. m_VStatus then holds list positions, while
// m_EStatus holds ErgStat codes as they are.
CFilterSettings Plain(std::vector<int> positions, std::vector<int> ergStat) {
    CFilterSettings settings;
    settings.m_bNewState = false;
    settings.m_VStatus = std::move(positions);
    settings.m_EStatus = std::move(ergStat);
    return settings;
}

} // namespace

class FilterClause : public CTestDir {};

// The clause is the same with no texts and with the service-order texts: positions 0 and 1 become
// VerStat 1 and 2. The ErgStat codes pass through, the Name search becomes a LIKE on [n].[Name],
// m_bExport adds "[exported] = 0", and "PLZ" sorts by [n].[Plz].
TEST_F(FilterClause, TheExampleSelectionGivesItsClauseByteForByte) {
    CStatusTexts noTexts;
    CStatusTexts service = ServiceOrderTexts(PathOf("Stati.txt"));
    CFilterSettings settings = Plain({0, 1}, {0, 1});
    settings.m_bExport = true;
    SFilterSearch search{"Name", "M*"};
    const std::string expected =
        " AND ( [VerStat] = 1 OR [VerStat] = 2 ) AND ( [ErgStat] = 0 OR [ErgStat] = 1 ) "
        "AND [n].[Name] LIKE 'M*' AND [exported] = 0 ORDER BY [n].[Plz]";
    for (const CStatusTexts* texts : {&noTexts, &service})
        EXPECT_EQ(expected, std::string(::FilterClause(&settings, *texts, search) + SortClause("PLZ")));
}

TEST_F(FilterClause, PlainPositionsStandForTheListedCodes) {
    CStatusTexts noTexts;
    CStatusTexts service = ServiceOrderTexts(PathOf("Stati.txt"));
    // Positions 2 and 3 give codes 3 and 5, both without texts and with texts listing 1, 2, 3, 5
    // and 6 in that order.
    CFilterSettings settings = Plain({2, 3}, {0});
    for (const CStatusTexts* texts : {&noTexts, &service})
        EXPECT_EQ(" AND ( [VerStat] = 3 OR [VerStat] = 5 ) AND ( [ErgStat] = 0 )",
                  std::string(::FilterClause(&settings, *texts, {})));
    // The shipped texts list code 0 first: a position means the code shown there.
    CStatusTexts shipped;
    // VELTRO_STATI names the shipped status texts. Because they list code 0 at position 0,
    // positions 2 and 3 mean codes 2 and 3 instead of 3 and 5.
    ASSERT_EQ("", std::string(shipped.Read(VELTRO_STATI)));
    EXPECT_EQ(" AND ( [VerStat] = 2 OR [VerStat] = 3 ) AND ( [ErgStat] = 0 )",
              std::string(::FilterClause(&settings, shipped, {})));
    // Without texts, position 5 gives code 7.
    EXPECT_EQ(7, PlainStatusCode(noTexts, 5));
}

// An empty selection becomes "= 0 AND = 1" on the same column, which no row satisfies. The
// differentiated state tests [VerStatDiff] and the plain state tests [VerStat]. With no settings
// at all, the empty plain VerStat clause is used, no ErgStat clause is added, and only the search
// is appended.
TEST_F(FilterClause, AnEmptySelectionIsNeverTrue) {
    CStatusTexts texts;
    CFilterSettings differentiated;
    differentiated.m_bNewState = true;
    EXPECT_EQ(" AND ([VerStatDiff] = 0 AND [VerStatDiff] = 1)  AND ([ErgStat] = 0 AND [ErgStat] = 1) ",
              std::string(::FilterClause(&differentiated, texts, {})));
    CFilterSettings plain = Plain({}, {4});
    EXPECT_EQ(" AND ([VerStat] = 0 AND [VerStat] = 1)  AND ( [ErgStat] = 4 )",
              std::string(::FilterClause(&plain, texts, {})));
    EXPECT_EQ(" AND ([VerStat] = 0 AND [VerStat] = 1)  AND [n].[Name] LIKE 'A*'",
              std::string(::FilterClause(nullptr, texts, {"Name", "A*"})));
}

// The search is dropped when either the field or the pattern is empty. A single quote in the
// pattern is doubled for SQL. Titel is read from [a], and Firma1 searches [n].[Name].
TEST_F(FilterClause, SearchNeedsAPatternAndDoublesQuotes) {
    CStatusTexts texts;
    CFilterSettings settings;
    settings.m_bNewState = true;
    settings.m_NStatus = {10, 20};
    settings.m_EStatus = {0};
    const std::string status = " AND ( [VerStatDiff] = 10 OR [VerStatDiff] = 20 ) AND ( [ErgStat] = 0 )";
    EXPECT_EQ(status, std::string(::FilterClause(&settings, texts, {"Name", ""})));
    EXPECT_EQ(status, std::string(::FilterClause(&settings, texts, {"", "M*"})));
    EXPECT_EQ(status + " AND [n].[Name] LIKE 'O''Neil*'",
              std::string(::FilterClause(&settings, texts, {"Name", "O'Neil*"})));
    EXPECT_EQ(status + " AND [a].[Titel] LIKE 'Dr*'",
              std::string(::FilterClause(&settings, texts, {"Titel", "Dr*"})));
    EXPECT_EQ(status + " AND [n].[Name] LIKE 'G*'",
              std::string(::FilterClause(&settings, texts, {"Firma1", "G*"})));
}

TEST_F(FilterClause, SortingUsesTheColumnsTable) {
    // SortClause matches the shown column names exactly: lowercase "plz" and an empty name give no
    // ORDER BY. The _cp literal yields the CP1252 spelling that the columns table uses.
    EXPECT_EQ(" ORDER BY [a].[Titel]", std::string(SortClause("Titel")));
    EXPECT_EQ(" ORDER BY [n].[Plz]", std::string(SortClause("PLZ")));
    EXPECT_EQ(" ORDER BY [n].[Str]", std::string(SortClause("Straße/Postfach"_cp)));
    EXPECT_EQ("", std::string(SortClause("plz")));
    EXPECT_EQ("", std::string(SortClause("")));
}

class FilterSettings : public CTestDir {
protected:
    // Each test starts from the shipped status texts, read into m_Texts; the ASSERT stops the test
    // if they cannot be read.
    void SetUp() override {
        CTestDir::SetUp();
        ASSERT_EQ("", std::string(m_Texts.Read(VELTRO_STATI)));
    }
    // Every key these tests write goes into the FilterConfig section of m_Config.
    void Set(const char* key, const char* value) { m_Config.SetValue("FilterConfig", key, value); }
    // IndexOrder is 0 to 16, the order LoadForPage falls back to and the active list seen when no
    // lists are kept.
    static std::vector<int> IndexOrder() {
        std::vector<int> order;
        for (int i = 0; i < 17; ++i)
            order.push_back(i);
        return order;
    }

    CVLTProjectConfig m_Config{"/tmp", "nirgends"};
    CStatusTexts m_Texts;
};

// LoadForPage takes the Order list only when it holds 17 entries, each column once, and the Check
// list also has 17 flags. A 16-entry order, a 2-flag check, an order repeating 0, and a missing
// order all fall back to IndexOrder with every column active.
TEST_F(FilterSettings, ThePageTakesOnlyAComplete17ColumnList) {
    CFilterSettings page;
    const char* seventeen = "16:0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:";
    const char* checks = "1:0:1:1:1:1:1:1:1:1:1:1:1:1:1:1:0:";
    struct {
        const char* order;
        const char* check;
        bool taken;
    } cases[] = {{seventeen, checks, true},
                 {"0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:", "1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:", false},
                 {seventeen, "1:1:", false},
                 {"0:0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:", checks, false},
                 {nullptr, checks, false}};
    for (const auto& c : cases) {
        // Deleting the section keeps a key from one case out of the next one.
        m_Config.DeleteSection("FilterConfig");
        if (c.order)
            Set("Order", c.order);
        Set("Check", c.check);
        page.LoadForPage(m_Config, m_Texts);
        // Check flags go by position in the order. Order 16,0,1,…,15 with flags 1,0,1,…,1,0 keeps
        // 16, drops 0 (flag 0 at position 1), keeps 1 to 14, and drops 15 (flag 0 at position 16).
        if (c.taken) {
            EXPECT_EQ(16, page.m_Order[0]);
            EXPECT_EQ((std::vector<int>{16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
                      page.ActiveColumns());
        } else {
            EXPECT_EQ(IndexOrder(), page.m_Order) << (c.order ? c.order : "(none)");
            EXPECT_EQ(IndexOrder(), page.ActiveColumns());
        }
    }
}

// LoadForQuery takes the lists without the 17-column check. Order 7,8,1,99 with flags 1,0,1,1
// gives 7 and 1: 8 is unchecked, and 99, though checked, is not returned. A missing section gives
// all 17 columns.
TEST_F(FilterSettings, TheSourceTakesTheListsAsTheyAre) {
    CFilterSettings query;
    Set("Order", "7:8:1:99:");
    Set("Check", "1:0:1:1:");
    query.LoadForQuery(m_Config, m_Texts);
    EXPECT_EQ((std::vector<int>{7, 1}), query.ActiveColumns());
    m_Config.DeleteSection("FilterConfig");
    query.LoadForQuery(m_Config, m_Texts);
    EXPECT_EQ(IndexOrder(), query.ActiveColumns());
}

// With no NewState key, the page reads false and the query reads true. A missing status key
// selects every listed code: 7 plain entries, 6 ErgStat codes and 19 differentiated codes.
TEST_F(FilterSettings, NewStateAndMissingStatusKeysDependOnTheReader) {
    CFilterSettings page, query;
    page.LoadForPage(m_Config, m_Texts);
    query.LoadForQuery(m_Config, m_Texts);
    EXPECT_FALSE(page.m_bNewState);
    EXPECT_TRUE(query.m_bNewState);
    // Every listed status is selected while a key is missing ...
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), page.m_VStatus);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), query.m_EStatus);
    EXPECT_EQ(19u, query.m_NStatus.size());
    // ... and none once the page saved an empty selection.
    Set("NStatus", "");
    Set("NewState", "0");
    query.LoadForQuery(m_Config, m_Texts);
    EXPECT_TRUE(query.m_NStatus.empty());
    EXPECT_FALSE(query.m_bNewState);
}

// Swapping positions 0 and 16 keeps a valid 17-column order, so the page accepts it. Lists are
// saved colon-terminated, and an empty m_EStatus reads back empty, not as a full selection.
TEST_F(FilterSettings, SavedSettingsReadBackTheSame) {
    CFilterSettings saved;
    saved.SetDefaultColumns();
    std::swap(saved.m_Order[0], saved.m_Order[16]);
    saved.m_Check[3] = false;
    saved.m_bUppercase = saved.m_bNameZusatz = saved.m_bExport = saved.m_bNewState = true;
    saved.m_VStatus = {2, 3};
    saved.m_NStatus = {10, 52};
    saved.m_EStatus = {};
    saved.Save(m_Config);
    CPkString text;
    m_Config.GetValue("FilterConfig", "NStatus", text);
    EXPECT_EQ("10:52:", std::string(text));
    m_Config.GetValue("FilterConfig", "Check", text);
    EXPECT_EQ("1:1:1:0:1:1:1:1:1:1:1:1:1:1:1:1:1:", std::string(text));
    CFilterSettings page;
    page.LoadForPage(m_Config, m_Texts);
    EXPECT_EQ(saved.m_Order, page.m_Order);
    EXPECT_EQ(saved.m_Check, page.m_Check);
    EXPECT_TRUE(page.m_bUppercase && page.m_bNameZusatz && page.m_bExport && page.m_bNewState);
    EXPECT_FALSE(page.m_bNoUmlaute || page.m_bStrasseHnr || page.m_bNameVorname);
    EXPECT_EQ(saved.m_VStatus, page.m_VStatus);
    EXPECT_EQ(saved.m_NStatus, page.m_NStatus);
    EXPECT_TRUE(page.m_EStatus.empty());
}

// StatusList returns the entries of one kind in ascending code order, labelled "(code) text". The
// plain list has 7 entries ending with code 9, and an unknown kind gives an empty list.
TEST_F(FilterSettings, StatusListsShowCodeAndTextInAscendingOrder) {
    std::vector<SStatusEntry> plain = StatusList(m_Texts, 'A');
    ASSERT_EQ(7u, plain.size());
    EXPECT_EQ("(0) Kein Pr\xFC"
              "fergebnis",
              std::string(plain[0].m_Label));
    EXPECT_EQ(9, plain[6].m_nCode);
    std::vector<SStatusEntry> box = StatusList(m_Texts, 'E');
    EXPECT_EQ("(5) Kein Postfach gefunden", std::string(box.back().m_Label));
    EXPECT_TRUE(StatusList(m_Texts, 'X').empty());
}
