/*
 * Tests PkBatchMessageBox, which either asks a handler or, in batch mode or with no handler,
 * returns the given default without asking. Every call writes one log line: a prefix from the
 * message id, the text with line breaks turned into blanks, and the answer's name after "Return:"
 * when the user was asked or "Autoreturn:" when the default was taken. RecordingBox keeps the last
 * call's arguments and a call count and answers with g_Answer. Mode and handler are global and are
 * reset around each test.
 */
#include "LogCapture.h"

#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/PkResources.h>
#include <pktools/PkCp1252.h>

namespace {

// Arguments of the most recent handler call; count says how often the handler was called.
struct SShown {
    std::string text;
    unsigned type = 0;
    unsigned helpId = 0;
    int count = 0;
};
SShown g_Shown;
// Answer returned by RecordingBox. IDNO differs from the defaults the tests pass, so an asked call
// shows in the result.
unsigned g_Answer = IDNO;

unsigned RecordingBox(const char* text, unsigned type, unsigned helpId) {
    g_Shown.text = text;
    g_Shown.type = type;
    g_Shown.helpId = helpId;
    ++g_Shown.count;
    return g_Answer;
}

class PkMessageBoxTest : public CLogCapture {
protected:
    void SetUp() override {
        CLogCapture::SetUp();
        g_Shown = SShown();
        PkBatchMessageBoxSetMode(false);
        PkBatchMessageBoxSetHandler(RecordingBox);
    }
    void TearDown() override {
        PkBatchMessageBoxSetHandler(nullptr);
        PkBatchMessageBoxSetMode(false);
        CLogCapture::TearDown();
    }
};

TEST_F(PkMessageBoxTest, BatchModeTakesTheDefaultWithoutAsking) {
    PkBatchMessageBoxSetMode(true);
    // The double blank in this text is kept in the log line; only line breaks are changed.
    EXPECT_EQ(PkBatchMessageBox(2001, IDOK, "Ungültige Argumente:  -auftrag p -ergebnis"_cp,
                                MB_OK | MB_ICONERROR, 0),
              IDOK);
    EXPECT_EQ(PkBatchMessageBox(1005, IDYES, "Speichern?", MB_YESNOCANCEL, 0), IDYES);
    EXPECT_EQ(g_Shown.count, 0);
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"E:2001 Ungültige Argumente:  -auftrag p -ergebnis, Autoreturn: ok",
                                        "H:1005 Speichern?, Autoreturn: yes"}));
}

TEST_F(PkMessageBoxTest, InteractiveRunAsksTheHandlerWithTheUnchangedText) {
    g_Answer = IDNO;
    // The handler receives the text with its \r\n and \n unchanged, while the log line turns each
    // break into one blank.
    EXPECT_EQ(PkBatchMessageBox(1005, IDYES, "Erste Zeile\r\nzweite\ndritte", MB_YESNO | MB_ICONQUESTION, 77),
              IDNO);
    EXPECT_EQ(g_Shown.count, 1);
    EXPECT_EQ(g_Shown.text, "Erste Zeile\r\nzweite\ndritte");
    EXPECT_EQ(g_Shown.type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(g_Shown.helpId, 77u);
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"H:1005 Erste Zeile zweite dritte, Return: no"});
}

TEST_F(PkMessageBoxTest, WithoutHandlerTheDefaultIsTakenAndLoggedAsAutomatic) {
    PkBatchMessageBoxSetHandler(nullptr);
    // With no handler the default is taken even outside batch mode, and the log line calls it
    // Autoreturn.
    EXPECT_EQ(PkBatchMessageBox(2002, IDCANCEL, "x"), IDCANCEL);
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"E:2002 x, Autoreturn: cancel"});
}

// The prefix depends on the id: 1000 to 1999 give H:, 2000 to 2999 give E:, and any other id gives
// only a leading blank.
TEST_F(PkMessageBoxTest, OnlyIdsFrom1000To2999GetAPrefix) {
    PkBatchMessageBoxSetMode(true);
    PkBatchMessageBox(999, IDOK, "a");
    PkBatchMessageBox(1000, IDOK, "b");
    PkBatchMessageBox(1999, IDOK, "c");
    PkBatchMessageBox(2999, IDOK, "d");
    PkBatchMessageBox(3000, IDOK, "e");
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{" a, Autoreturn: ok", "H:1000 b, Autoreturn: ok",
                                                       "H:1999 c, Autoreturn: ok", "E:2999 d, Autoreturn: ok",
                                                       " e, Autoreturn: ok"}));
}

TEST_F(PkMessageBoxTest, AnswerNames) {
    // Indexed by answer value; 0 and 8 lie outside the named answers and give unknown.
    const char* names[] = {"unknown", "ok", "cancel", "abort", "retry", "ignore", "yes", "no", "unknown"};
    for (unsigned answer = 0; answer <= 8; ++answer)
        EXPECT_STREQ(PkMessageBoxAnswerName(answer), names[answer]) << answer;
    PkBatchMessageBoxSetMode(true);
    // 42 is no known answer: it is still returned as the default, and the log names it unknown.
    PkBatchMessageBox(2000, 42, "x");
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"E:2000 x, Autoreturn: unknown"});
}

TEST_F(PkMessageBoxTest, ResourceTextIsLoadedAndAMissingOneIsEmpty) {
    PkSetString(64001, "Text aus der Tabelle");
    PkBatchMessageBoxSetMode(true);
    PkBatchMessageBox(1001, IDOK, 64001u);
    // 64002 is never registered, so the text is empty, but the line keeps its prefix and answer.
    PkBatchMessageBox(1002, IDOK, 64002u);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"H:1001 Text aus der Tabelle, Autoreturn: ok",
                                                       "H:1002 , Autoreturn: ok"}));
}

} // namespace
