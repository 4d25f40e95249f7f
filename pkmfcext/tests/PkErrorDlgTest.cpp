/*
 * Tests the error dialog. The header is built from the error code and the text registered for that
 * code, and lone line feeds in the body become CR LF. Each of the two parts goes to the log as one
 * ERR line, with its line breaks turned into semicolons. A recording handler replaces the dialog
 * window and keeps every header and text pair, while the log capture base collects the log lines.
 * SetUp and TearDown reset the static message table, the handler and batch mode, so no test sees
 * another's state.
 */
#include "LogCapture.h"

#include <pkmfcext/PkErrorDlg.h>
#include <pkmfcext/PkMessageBox.h>
#include <pkmfcext/PkResources.h>

namespace {

// Every header and text pair the handler received, in call order; emptied in SetUp.
std::vector<std::pair<std::string, std::string>> g_Shown;

void RecordingDialog(const char* header, const char* text) {
    g_Shown.emplace_back(header, text);
}

class PkErrorDlgTest : public CLogCapture {
protected:
    void SetUp() override {
        CLogCapture::SetUp();
        g_Shown.clear();
        // The message table is static, so it is emptied before each test and no entry from an
        // earlier test can change a header.
        CPkErrorDlg::ClearAllMessages();
        CPkErrorDlg::SetHandler(RecordingDialog);
    }
    void TearDown() override {
        CPkErrorDlg::SetHandler(nullptr);
        CPkErrorDlg::ClearAllMessages();
        // Batch mode is global and one test turns it on, so it is turned off here for whatever
        // runs next.
        PkBatchMessageBoxSetMode(false);
        CLogCapture::TearDown();
    }
};

TEST_F(PkErrorDlgTest, ShowsHeaderAndTextAndWritesTwoLogLines) {
    CPkErrorDlg::AddMessage(7, "Bitte den Support anrufen.");
    // The text mixes a bare \n with a \r\n: the shown text expects both as \r\n without doubling
    // the existing one, and the log expects each as one ';'.
    CPkErrorDlg::ShowError(7, "Datei fehlt:\nC:/x.txt\r\nEnde");
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].first, "Es ist der Fehler 7 aufgetreten.\r\nBitte den Support anrufen.");
    EXPECT_EQ(g_Shown[0].second, "Datei fehlt:\r\nC:/x.txt\r\nEnde");
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"ERR: Es ist der Fehler 7 aufgetreten.;Bitte den Support anrufen.",
                                        "ERR: Datei fehlt:;C:/x.txt;Ende"}));
}

TEST_F(PkErrorDlgTest, CodeWithoutAdditionalTextHasAnEmptySecondHeaderLine) {
    // Code 3 has no registered text, so the header's second line is empty and the first log line
    // still ends with the ';' separator.
    CPkErrorDlg::ShowError(3, "kaputt");
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"ERR: Es ist der Fehler 3 aufgetreten.;", "ERR: kaputt"}));
}

TEST_F(PkErrorDlgTest, TableEntriesAreReplacedClearedAndRemoved) {
    CPkErrorDlg::AddMessage(1, "alt");
    CPkErrorDlg::AddMessage(1, "neu");
    CPkErrorDlg::AddMessage(2, "zwei");
    EXPECT_EQ(CPkErrorDlg::Message(1), "neu");
    CPkErrorDlg::ClearMessage(2);
    EXPECT_EQ(CPkErrorDlg::Message(2), "");
    CPkErrorDlg::ClearAllMessages();
    EXPECT_EQ(CPkErrorDlg::Message(1), "");
}

TEST_F(PkErrorDlgTest, TextFromResourceAndPercentSignsInTheAdditionalText) {
    PkSetString(64010, "aus der Ressource");
    // The %s in the additional text checks that it is passed on literally and not taken as a
    // format directive.
    CPkErrorDlg::AddMessage(9, "100 %s sicher");
    // The unsigned overload treats its argument as a resource id, here the string registered by
    // PkSetString.
    CPkErrorDlg::ShowError(9, 64010u);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"ERR: Es ist der Fehler 9 aufgetreten.;100 %s sicher",
                                                       "ERR: aus der Ressource"}));
}

TEST_F(PkErrorDlgTest, BatchRunLogsWithoutShowingTheDialog) {
    // In batch mode the handler is never called, yet both log lines are still written.
    PkBatchMessageBoxSetMode(true);
    CPkErrorDlg::ShowError(5, "x");
    EXPECT_TRUE(g_Shown.empty());
    EXPECT_EQ(LogMessages().size(), 2u);
}

} // namespace
