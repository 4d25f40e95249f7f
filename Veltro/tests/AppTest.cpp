// Start-up, batch jobs and exit of the application in-process. The project document
// is not part of the program yet, so a small document of the test plays its part and
// records what the application asks of it.
#include "TestEnvironment.h"

#include "VeltroApp.h"

#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

namespace {

// The flags choose which document call fails or throws. Every call is recorded as text, so a test
// can compare the exact order in which the application used the document.
struct SScript {
    bool openFails = false;
    bool openThrows = false;
    bool childFails = false;
    bool openChildFails = false;
    bool orderFails = false;
    bool importFails = false;
    bool importThrows = false;
    bool hasOutputPage = true;
    std::vector<std::string> calls;
};

// Stands in for the project document. Each override records its call with its arguments and
// reports the outcome chosen by the script; the throwing variants raise CPkException 13 before
// anything is recorded.
class CScriptedDocument : public CAppDocument {
public:
    explicit CScriptedDocument(SScript& script) : m_Script(script) {}
    bool NewDocument() override { return Call("new"); }
    bool OpenDocument(const char* file) override {
        if (m_Script.openThrows)
            CPkException::Throw(13, file);
        return Call(std::string("open ") + file, m_Script.openFails);
    }
    bool OpenProjectByPath(const char* path) override {
        return Call(std::string("openPath ") + path, m_Script.openChildFails);
    }
    // The child keeps the master's directory and gets a fixed name. The application's next call
    // must therefore be an open of the two joined, such as "/daten/" plus that name.
    bool CreateChildProject(const char* dir, const char* name, const char* input, CPkString& newDir,
                            CPkString& newName) override {
        newDir = dir;
        newName = "2026120700001";
        return Call(std::string("child ") + dir + "|" + name + "|" + input, m_Script.childFails);
    }
    void SetOrderDestination(const char* path) override { Call(std::string("destination ") + path); }
    bool CreateOrderFile() override { return Call("order", m_Script.orderFails); }
    void SetResultFile(const char* path) override { Call(std::string("result ") + path); }
    void SetOutputFile(const char* path) override { Call(std::string("output ") + path); }
    bool ImportResult() override {
        if (m_Script.importThrows)
            CPkException::Throw(13, "ergebnis.txt");
        return Call("import", m_Script.importFails);
    }
    bool HasOutputPage() override { return m_Script.hasOutputPage; }
    bool WriteOutputFile(const char* path) override { return Call(std::string("write ") + path); }
    bool CloseDocument() override { return Call("close"); }

private:
    // The call is recorded before the outcome is decided, so failed calls also appear in the list.
    bool Call(const std::string& what, bool fails = false) {
        m_Script.calls.push_back(what);
        return !fails;
    }
    SScript& m_Script;
};

class AppTest : public CTestEnvironment {
protected:
    // The status texts are needed because start-up fails without them. The factory captures the
    // fixture, so every document refers to this test's script.
    void SetUp() override {
        CTestEnvironment::SetUp();
        InstallStatusTexts();
        m_App.SetDocumentFactory(
            [this](CVeltroApp&) { return std::make_unique<CScriptedDocument>(m_Script); });
    }
    // Batch message-box mode is switched through a free function, so it is reset here to keep it
    // from carrying into later tests.
    void TearDown() override {
        PkBatchMessageBoxSetMode(false);
        CTestEnvironment::TearDown();
    }
    // Puts the program name in front as argv[0], the way a real start would pass it.
    bool Start(std::vector<const char*> args) {
        args.insert(args.begin(), "Veltro");
        return m_App.InitInstance(static_cast<int>(args.size()), args.data());
    }
    // Follows the same sequence as the headless run in main: jobs, closing the document, then
    // exit.
    int RunToEnd() {
        m_App.RunPendingJobs();
        m_App.CloseDocument();
        return m_App.ExitInstance();
    }

    // Declared before m_App, so the script is destroyed after the application and its document,
    // which still refers to the script.
    SScript m_Script;
    CVeltroApp m_App;
};

// The trailing slash in "/daten/Master/" still splits into directory "/daten/" and name "Master".
// message.log reads 0 after Start because the job is only queued; it becomes 1 once RunToEnd has
// run it.
TEST_F(AppTest, OrderJobMakesAChildProjectAndCreatesItsOrderFile) {
    ASSERT_TRUE(
        Start({"-auftrag", "/daten/Master/", "-eingabe", "/in/a.csv", "-ausgabe", "/out/auftrag.vlt"}));
    EXPECT_TRUE(m_App.IsBatch());
    EXPECT_EQ(MessageLogStatus(), 0); // the queued job has not run yet
    EXPECT_EQ(m_App.AccessVersion(), 0);
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(m_Script.calls, (std::vector<std::string>{"new", "child /daten/|Master|/in/a.csv",
                                                        "destination /out/auftrag.vlt",
                                                        "openPath /daten/2026120700001", "order", "close"}));
    EXPECT_EQ(MessageLogStatus(), 1);
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Auftrag erstellen..."));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Status 1"));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Programm beenden"));
}

// Whether the order file exists is the only difference from success, yet the log reports Status 0
// and the run ends with -1.
TEST_F(AppTest, FailedOrderFileEndsWithMinusOne) {
    m_Script.orderFails = true;
    ASSERT_TRUE(Start({"-auftrag", "/daten/Master", "-eingabe", "/in/a.csv", "-ausgabe", "/out/a.vlt"}));
    EXPECT_EQ(RunToEnd(), -1);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Status 0"));
}

// A child that cannot be created fails Start itself and writes -1 at once. The script is then
// reset, calls included, and the same application is started again. This time the child cannot be
// opened, so no order is attempted.
TEST_F(AppTest, ChildProjectThatCannotBeCreatedOrOpenedFailsStartUp) {
    m_Script.childFails = true;
    EXPECT_FALSE(Start({"-auftrag", "/d/M", "-eingabe", "i", "-ausgabe", "o"}));
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("E:2002 Der neue Auftrag kann nicht angelegt werden., Autoreturn: ok"));
    EXPECT_EQ(RunToEnd(), -1);

    m_Script = SScript();
    m_Script.openChildFails = true;
    EXPECT_FALSE(Start({"-auftrag", "/d/M", "-eingabe", "i", "-ausgabe", "o"}));
    EXPECT_TRUE(LogHas("E:2003 neues Unterprojekt kann nicht geöffnet werden., Autoreturn: ok"));
    EXPECT_EQ(std::count(m_Script.calls.begin(), m_Script.calls.end(), "order"), 0);
}

// With a batch job, -minwin minimises the window. The opened project is entered once in the
// recent-files list.
TEST_F(AppTest, ResultJobImportsAndWritesTheOutputFile) {
    ASSERT_TRUE(Start(
        {"/p/Projekt.vlt", "-ergebnis", "-eingabe", "/r/ergebnis.txt", "-ausgabe", "/o/aus.csv", "-minwin"}));
    EXPECT_TRUE(m_App.IsMinimized());
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(m_Script.calls,
              (std::vector<std::string>{"open /p/Projekt.vlt", "result /r/ergebnis.txt", "output /o/aus.csv",
                                        "import", "write /o/aus.csv", "close"}));
    EXPECT_TRUE(LogHas("Window minimiert: true"));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Ausgabedatei geschrieben."));
    EXPECT_EQ(m_App.RecentFiles().Files().size(), 1u);
}

// When the import fails, the output file is never written.
TEST_F(AppTest, FailedImportWritesNoOutputFile) {
    m_Script.importFails = true;
    ASSERT_TRUE(Start({"-ergebnis", "-eingabe", "r", "-ausgabe", "o"}));
    EXPECT_EQ(RunToEnd(), -1);
    EXPECT_EQ(std::count(m_Script.calls.begin(), m_Script.calls.end(), "write o"), 0);
}

// The exception from ImportResult is caught by the application. The run is marked as failed, and
// the end of the program is still logged.
TEST_F(AppTest, ExceptionInABatchJobFailsTheRunButItStillEndsProperly) {
    m_Script.importThrows = true;
    ASSERT_TRUE(Start({"-ergebnis", "-eingabe", "r", "-ausgabe", "o"}));
    EXPECT_EQ(RunToEnd(), -1);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("Ausnahme im Stapelauftrag: Datei kann nicht geöffnet werden - ergebnis.txt"));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Programm beenden"));
}

// Even when the import succeeds, a project without an output page cannot end with status 1.
TEST_F(AppTest, ProjectWithoutOutputPageCannotReportSuccess) {
    m_Script.hasOutputPage = false;
    ASSERT_TRUE(Start({"-ergebnis", "-eingabe", "r", "-ausgabe", "o"}));
    EXPECT_EQ(RunToEnd(), -1);
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Status 0"));
}

// Start fails when the project cannot be opened, and the job never starts, so no import is called.
TEST_F(AppTest, ProjectFileThatCannotBeOpenedFailsTheBatchRun) {
    m_Script.openFails = true;
    EXPECT_FALSE(Start({"/p/kaputt.vlt", "-ergebnis", "-eingabe", "r", "-ausgabe", "o"}));
    EXPECT_EQ(RunToEnd(), -1);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_EQ(std::count(m_Script.calls.begin(), m_Script.calls.end(), "import"), 0);
}

// Without a batch job, an exception while opening the project is reported as a failed
// initialisation and still sets message.log to -1.
TEST_F(AppTest, ExceptionDuringStartUpIsReportedAsFailedInitialisation) {
    m_Script.openThrows = true;
    EXPECT_FALSE(Start({"/p/x.vlt"}));
    EXPECT_TRUE(LogHas("E:2000 Programm kann nicht initialisiert werden, Autoreturn: ok"));
    EXPECT_EQ(MessageLogStatus(), -1);
}

// A job poster that refuses every job stands in for a queue that cannot accept one, so start-up
// fails with exit status -1.
TEST_F(AppTest, JobThatCannotBeQueuedFailsStartUp) {
    m_App.SetJobPoster([](int) { return false; });
    EXPECT_FALSE(Start({"-ergebnis", "-eingabe", "r", "-ausgabe", "o"}));
    EXPECT_EQ(m_App.ExitStatus(), -1);
}

// Without a batch job, -minwin is ignored and the window is shown normally.
TEST_F(AppTest, InteractiveStartWithMinwinShowsTheWindowNormally) {
    ASSERT_TRUE(Start({"-minwin"}));
    EXPECT_FALSE(m_App.IsMinimized());
    EXPECT_FALSE(m_App.IsBatch());
    EXPECT_TRUE(LogHas("Window minimiert: false"));
    EXPECT_EQ(RunToEnd(), 1);
}

// 0 never overwrites 1, and 1 never overwrites -1. The status only moves towards failure.
TEST_F(AppTest, ExitStatusNeverReturnsToZeroAndFailureWins) {
    m_App.SetExitStatus(1);
    m_App.SetExitStatus(0);
    EXPECT_EQ(m_App.ExitStatus(), 1);
    m_App.SetExitStatus(-1);
    m_App.SetExitStatus(1);
    EXPECT_EQ(m_App.ExitStatus(), -1);
}

TEST_F(AppTest, StatusTextLookupAndBrowserOptions) {
    ASSERT_TRUE(Start({}));
    EXPECT_STREQ(m_App.StatusText('n', 55), "(55) Nicht prüfbar, sonstiges"_cp);
    EXPECT_STREQ(m_App.StatusText('X', 55), "");
    m_App.SetPageAddresses("service.example/up", "https://service.example/down");
    EXPECT_STREQ(m_App.UploadPage(), "http://service.example/up");
    EXPECT_STREQ(m_App.DownloadPage(), "https://service.example/down");
    RunToEnd();
    CUserSettings settings(SettingsPath().c_str());
    ASSERT_TRUE(settings.Load());
    EXPECT_STREQ(settings.GetString("Settings", "URL-Upload"), "http://service.example/up")
        << ReadFile(SettingsPath());
}

} // namespace
