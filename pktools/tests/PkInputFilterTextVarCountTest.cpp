// Counting delimited files, the estimate question, the index file and the repair of
// malformed records.
#include <gtest/gtest.h>

#include "PkReaderTestUtil.h"

namespace {

// Writes n copies of line, each ended by "\n"; the default "a;b\n" is 4 bytes, so 60000 lines make
// 240000 bytes.
std::string Lines(int n, const std::string& line = "a;b") {
    std::string text;
    text.reserve(n * (line.size() + 1));
    for (int i = 0; i < n; ++i)
        text += line + "\n";
    return text;
}

// State shared by the hooks and the tests, as the hooks are plain functions: questions asked, the
// answer to give, status texts received and null status calls.
struct SAsked {
    int questions = 0;
    bool answer = true;
    std::vector<std::string> statuses;
    int endsOfStatus = 0;
};
SAsked g_Asked;

// Checks that the question mentions the record count, then answers from g_Asked.
bool CountQuestion(const char* text) {
    ++g_Asked.questions;
    EXPECT_NE(std::string(text).find("Sätze enthält"_cp), std::string::npos);
    return g_Asked.answer;
}

// A null text marks the end of the status display and is counted separately.
void RecordStatus(const char* text) {
    if (text)
        g_Asked.statuses.emplace_back(text);
    else
        ++g_Asked.endsOfStatus;
}

class PkTextVarCount : public ::testing::Test {
protected:
    // Resets the shared hook state before each test.
    void SetUp() override { g_Asked = SAsked(); }
    CPkInputFilterTextVar& Open(const std::string& bytes) {
        CPkTestTempDir::WriteBytes(m_Name, bytes);
        // Forgets the previous count so Init counts the new bytes; with a count already set, Init
        // keeps it, as the reinitialising test shows.
        m_Reader.SetNumRows(0);
        m_Reader.Init(m_Name.c_str());
        return m_Reader;
    }
    CHookScope m_Hooks;
    CPkTestTempDir m_Dir;
    std::string m_Name = m_Dir / "in.txt";
    // Semicolon, double quote and backslash, matching the lines and quoted fields used below.
    CPkInputFilterTextVar m_Reader{';', '"', '\\'};
};

} // namespace

TEST_F(PkTextVarCount, LargeFileTakesTheEstimateWithoutAQuestionHook) {
    // Records 2 to 100 hold 297 bytes of text, 2 a record by integer division.
    auto& r = Open(Lines(60000));
    // 240000 bytes at 2 bytes per record give the estimate of 120000 for the 60000 lines; with no
    // question hook installed, the estimate is taken.
    EXPECT_EQ(r.NumRows(), 240000 / 2);
}

TEST_F(PkTextVarCount, DecliningTheEstimateCountsExactlyWithStatusTexts) {
    CPkInterActive::SetYesNoMsg(CountQuestion);
    CPkInterActive::SetShowStatus(RecordStatus);
    g_Asked.answer = false;
    // Declining makes the reader count every line, showing status texts from 250 records up to the
    // total and closing the display with one null text.
    auto& r = Open(Lines(60000));
    EXPECT_EQ(g_Asked.questions, 1);
    EXPECT_EQ(r.NumRows(), 60000);
    ASSERT_FALSE(g_Asked.statuses.empty());
    EXPECT_EQ(g_Asked.statuses.front(), "Analyse: 250");
    EXPECT_EQ(g_Asked.statuses.back(), "Analyse: 60000");
    EXPECT_EQ(g_Asked.endsOfStatus, 1);
}

TEST_F(PkTextVarCount, QuietModeAnswersYes) {
    CPkInterActive::SetYesNoMsg(CountQuestion);
    CPkInterActive::SetQuiet(true);
    // Quiet mode takes the estimate of 120000 without calling the hook.
    EXPECT_EQ(Open(Lines(60000)).NumRows(), 120000);
    EXPECT_EQ(g_Asked.questions, 0);
}

TEST_F(PkTextVarCount, SmallFilesAreCountedWithoutQuestion) {
    CPkInterActive::SetYesNoMsg(CountQuestion);
    // At 100 and 150 lines the count is exact and no question is asked.
    EXPECT_EQ(Open(Lines(100)).NumRows(), 100);
    EXPECT_EQ(Open(Lines(150)).NumRows(), 150) << "estimate far below 50000";
    EXPECT_EQ(g_Asked.questions, 0);
}

TEST_F(PkTextVarCount, ReinitialisingWithoutNameStopsAfterTheSample) {
    auto& r = Open(Lines(150));
    EXPECT_EQ(r.NumRows(), 150);
    r.SetNumRows(0);
    // Init without a name after clearing the count stops at the 100-record sample, and a second
    // Init keeps that count.
    r.Init("");
    EXPECT_EQ(r.NumRows(), 100);
    r.Init("");
    EXPECT_EQ(r.NumRows(), 100) << "a known count stays";
    EXPECT_EQ(ReadRows(r).size(), 150u) << "the cursor still reads everything";
}

namespace {

// Records the total size and every byte position it is told.
class CProgress : public CPkInterActive::CProgressDisplay {
public:
    void SetTotal(long bytes) override { m_nTotal = bytes; }
    void SetPosition(long bytes) override { m_Positions.push_back(bytes); }
    long m_nTotal = -1;
    std::vector<long> m_Positions;
};

} // namespace

TEST_F(PkTextVarCount, IndexFileJumpsToRecordsDirectly) {
    std::string text = "Kopf;Zeile\n";
    // Each record holds a quoted field with a line break, so records cannot be found by counting
    // lines; 3000 of them follow an 11-byte header.
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i) + ";\"zwei\nZeilen\"\n";
    m_Reader.SetFirstRowHasNames(true);
    auto& r = Open(text);
    CProgress progress;
    ASSERT_TRUE(r.CreateIndexFile(&progress));
    EXPECT_EQ(progress.m_nTotal, static_cast<long>(text.size()));
    ASSERT_EQ(progress.m_Positions.size(), 3000u);
    // The first position is 11, the byte behind the header, and one position is reported per
    // record.
    EXPECT_EQ(progress.m_Positions[0], 11);
    EXPECT_EQ(r.NumRows(), 3000) << "the header still counts as a record of the file";
    // The jumps go backwards and forwards in no particular order.
    for (long row : {2999L, 0L, 1500L, 7L}) {
        ASSERT_TRUE(r.AbsoluteRow(row));
        EXPECT_EQ(ValueOf(r, 0), std::to_string(row));
        EXPECT_EQ(ValueOf(r, 1), "zwei\nZeilen");
    }
    // NextRow continues from record 7, the last jump, and gives 8.
    EXPECT_TRUE(r.NextRow());
    EXPECT_EQ(ValueOf(r, 0), "8");
    // Valid rows run from 0 to 2999.
    EXPECT_FALSE(r.AbsoluteRow(3000));
}

// ---- repair of malformed records ----------------------------------------------------------

namespace {

// Script and log for the repair hooks: the result to return, the extra byte count, the replacement
// text, the messages and records offered, the corrections left and the corrected text.
struct SRepair {
    int result = 0;
    int extra = 0;
    std::string replacement;
    std::vector<std::string> messages, records;
    int corrections = 0;
    std::string correction;
};
SRepair g_Repair;

// Logs what it is offered, replaces the record only when a replacement is set, and passes back the
// extra byte count.
int Repair(const CPkString& message, CPkString& record, int& extra) {
    g_Repair.messages.emplace_back(message);
    g_Repair.records.emplace_back(record);
    if (!g_Repair.replacement.empty())
        record = g_Repair.replacement.c_str();
    extra = g_Repair.extra;
    return g_Repair.result;
}

int Correct(CPkString& record) {
    // Post-decrement: with corrections at 1, the first call corrects and the second returns 0.
    if (g_Repair.corrections-- <= 0)
        return 0;
    record = g_Repair.correction.c_str();
    return 1;
}

class PkTextVarRepair : public PkTextVarCount {
protected:
    // Replaces the base SetUp, resetting g_Repair and installing both repair hooks for each test.
    void SetUp() override {
        g_Repair = SRepair();
        CPkInterActive::SetRepairRecord(Repair);
        CPkInterActive::SetCorrectRepair(Correct);
    }
    CPkInputFilterTextVar& OpenReporting(const std::string& bytes) {
        auto& r = Open(bytes);
        // Reporting is turned on after Init, so the count made during Init never reaches the
        // hooks.
        r.ReportWrongInput(true);
        return r;
    }
};

} // namespace

TEST_F(PkTextVarRepair, WrongFieldCountOffersTheRecordWithItsContext) {
    auto& r = OpenReporting("a;b;c\nd;e;f\ng;h\ni;j;k\nl;m;n\n");
    // Result 0 ends reading at the faulty third line, so two rows come back.
    g_Repair.result = 0;
    EXPECT_EQ(ReadRows(r, 3).size(), 2u);
    ASSERT_EQ(g_Repair.messages.size(), 1u);
    EXPECT_EQ(g_Repair.messages[0],
              "Fehlerhafter Datensatz Zeile Nr. 3 in der Eingabedatei (2 Felder statt 3)");
    // The record is offered with the two following lines as context, joined by "\r\n" with no
    // break after the last.
    EXPECT_EQ(g_Repair.records[0], "g;h\r\ni;j;k\r\nl;m;n");
    EXPECT_TRUE(r.EndedAtFaultyRecord());
}

TEST_F(PkTextVarRepair, SkippingAndRepairingContinueBehindTheFaultyRecord) {
    // Result 2 skips the record and reading resumes at the next line; result 1 puts the
    // replacement text in its place.
    g_Repair.result = 2;
    EXPECT_EQ(ReadRows(OpenReporting("a;b;c\ng;h\ni;j;k\n"), 3), (Rows{{"a", "b", "c"}, {"i", "j", "k"}}))
        << "extra 0 must not read the faulty record again";
    g_Repair.result = 1;
    g_Repair.replacement = "g;h;repaired\r\n";
    EXPECT_EQ(ReadRows(OpenReporting("a;b;c\ng;h\ni;j;k\n"), 3),
              (Rows{{"a", "b", "c"}, {"g", "h", "repaired"}, {"i", "j", "k"}}));
}

TEST_F(PkTextVarRepair, RepairMaySwallowFollowingBytes) {
    g_Repair.result = 1;
    g_Repair.replacement = "g;h i;j";
    g_Repair.extra = 8; // the repaired record took "g;h\ni;j\n"
    // Reading resumes at "x;y;z", so "i;j" is not read again as a record of its own.
    EXPECT_EQ(ReadRows(OpenReporting("a;b;c\ng;h\ni;j\nx;y;z\n"), 3),
              (Rows{{"a", "b", "c"}, {"g", "h i", "j"}, {"x", "y", "z"}}));
}

TEST_F(PkTextVarRepair, StillWrongRepairsAreCorrectedOrGiveUp) {
    g_Repair.result = 1;
    // A replacement with 2 fields is still wrong and goes to the correction hook; with one
    // correction left it becomes the 3-field record, and with none reading stops after the first
    // record.
    g_Repair.replacement = "still;wrong";
    g_Repair.corrections = 1;
    g_Repair.correction = "now;it;fits";
    EXPECT_EQ(ReadRows(OpenReporting("a;b;c\ng;h\n"), 3), (Rows{{"a", "b", "c"}, {"now", "it", "fits"}}));
    g_Repair.corrections = 0;
    EXPECT_EQ(ReadRows(OpenReporting("a;b;c\ng;h\n"), 3).size(), 1u);
}

TEST_F(PkTextVarRepair, UnterminatedQuoteIsOfferedWithoutMessage) {
    g_Repair.result = 2;
    // The quote opened in the second record is never closed; the hook gets an empty message and
    // the raw text.
    auto& r = OpenReporting("a;b\nc;\"d\n");
    EXPECT_EQ(ReadRows(r, 2), (Rows{{"a", "b"}}));
    ASSERT_EQ(g_Repair.messages.size(), 1u);
    EXPECT_EQ(g_Repair.messages[0], "");
    EXPECT_EQ(g_Repair.records[0], "c;\"d\n") << "the raw text, line break included";
}

TEST_F(PkTextVarRepair, QuietModeGivesUp) {
    // In quiet mode the repair hook is never called and reading stops at the faulty record.
    CPkInterActive::SetQuiet(true);
    g_Repair.result = 2;
    EXPECT_EQ(ReadRows(OpenReporting("a;b\nc\nd;e\n"), 2).size(), 1u);
    EXPECT_TRUE(g_Repair.messages.empty());
}

TEST_F(PkTextVarRepair, CountingNeverAsksForRepairs) {
    // Reporting is on before Init, yet counting the 3 lines asks nothing.
    m_Reader.ReportWrongInput(true);
    g_Repair.result = 2;
    auto& r = Open("a;b\nc\nd;e\n");
    EXPECT_EQ(r.NumRows(), 3);
    EXPECT_TRUE(g_Repair.messages.empty());
}
