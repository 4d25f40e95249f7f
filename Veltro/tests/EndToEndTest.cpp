// The real program in batch mode, with its program and settings directories in
// temporary places: what it leaves in "message.log", "Veltro.log" and the settings.
#include "TestEnvironment.h"

#include <pktools/PkCp1252.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// exitCode stays -1 when the child did not end through exit, for example when it was killed by a
// signal.
struct SRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class EndToEndTest : public CTestEnvironment {
protected:
    void SetUp() override {
        CTestEnvironment::SetUp();
        InstallStatusTexts();
    }
    // Runs Veltro; fileSizeLimit > 0 limits every file it writes to that many bytes.
    SRun Run(std::vector<std::string> args, long fileSizeLimit = 0) {
        // The child writes stdout and stderr to files through dup2. With a size limit, SIGXFSZ is
        // ignored so that an oversized write fails with an error instead of killing the process.
        // _exit(127) keeps a child whose execv failed from running the test's own code.
        std::string outPath = (m_Root / "stdout").string(), errPath = (m_Root / "stderr").string();
        args.insert(args.begin(), VELTRO_BINARY);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            if (fileSizeLimit > 0) {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        SRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }
    // A complete result job without a project file; the tests prepend a project file where they
    // need one.
    std::vector<std::string> ResultJob() {
        return {"-ergebnis", "-eingabe", "/r/e.txt", "-ausgabe", "/o/a.csv"};
    }
};

// An invalid request is logged and also printed to stderr. The double space comes from the
// parameters text, which starts with a space. The log begins with start and version lines and ends
// with the end of the program.
TEST_F(EndToEndTest, BothJobsAreRefusedWithoutADialog) {
    SRun run = Run({"-auftrag", "p", "-ergebnis"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("E:2001 Ungültige Argumente:  -auftrag p -ergebnis, Autoreturn: ok"));
    EXPECT_NE(run.err.find("Ungültige Argumente:  -auftrag p -ergebnis"), std::string::npos) << run.err;
    std::vector<std::string> log = LogMessages();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Programmstart");
    EXPECT_EQ(log[1], "Version 1.0.0 (1.0.0.0)");
    EXPECT_TRUE(LogHas("Parameter:  -auftrag p -ergebnis"));
    EXPECT_EQ(log.back(), "Programmende");
}

// -eingabe as the last argument has no value behind it, so the request stays incomplete.
TEST_F(EndToEndTest, InputFlagAsTheLastParameterLeavesTheRequestIncomplete) {
    SRun run = Run({"-ergebnis", "-ausgabe", "/o/a.csv", "-eingabe"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("E:2001 Ungültige Argumente:  -ergebnis -ausgabe /o/a.csv -eingabe, Autoreturn: ok"));
}

// First the status file is missing, then it holds a line with type Q, which is rejected. Both
// failures end start-up with 255.
TEST_F(EndToEndTest, MissingOrBadStatusFileFailsStartUp) {
    std::filesystem::remove(m_Program + "Stati.txt");
    EXPECT_EQ(Run(ResultJob()).exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("E:2001 Fehler beim Lesen der Stati-Datei (" + m_Program +
                       "Stati.txt): Die Datei kann nicht geöffnet werden., Autoreturn: ok"));

    WriteFile(m_Program + "Stati.txt", "A;1;gut\r\nQ;1;x\r\n");
    EXPECT_EQ(Run(ResultJob()).exitCode, 255);
    EXPECT_TRUE(LogHas("E:2001 Fehler beim Lesen der Stati-Datei (" + m_Program +
                       "Stati.txt): Ungültiger Statustyp: Q;1;x, Autoreturn: ok"));
}

// The project document is not part of the program yet: a batch job must say so and
// fail, never report success.
TEST_F(EndToEndTest, BatchJobsWithoutProjectDocumentFailHonestly) {
    // The result job starts and logs Status 0, and the stderr note points to the failure. The
    // order job already fails when its child project is created.
    SRun run = Run(ResultJob());
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Ergebnis einspielen..."));
    EXPECT_TRUE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Status 0"));
    EXPECT_NE(run.err.find("Stapellauf fehlgeschlagen"), std::string::npos);

    EXPECT_EQ(Run({"-auftrag", "/d/Master", "-eingabe", "/i/a.csv", "-ausgabe", "/o/a.vlt"}).exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_TRUE(LogHas("E:2002 Der neue Auftrag kann nicht angelegt werden., Autoreturn: ok"));
}

// The project lies in a directory that does not exist, so start-up fails before the job is even
// announced.
TEST_F(EndToEndTest, BatchRunWhoseProjectFileCannotBeOpenedEndsWithMinusOne) {
    std::vector<std::string> args = ResultJob();
    args.insert(args.begin(), (m_Root / "fehlt" / "Projekt.vlt").string());
    EXPECT_EQ(Run(args).exitCode, 255);
    EXPECT_EQ(MessageLogStatus(), -1);
    EXPECT_FALSE(LogHas("Kommandozeilen-gesteuerte Projektbearbeitung Ergebnis einspielen..."));
}

// A log of exactly 1000000 bytes is kept and grows during the first run. Over the limit at the
// second start, it is renamed to .bak, and the new log begins with the start line.
TEST_F(EndToEndTest, LogOverTheLimitIsMovedAsideAtStart) {
    std::string log = m_Program + "Veltro.log";
    WriteFile(log, std::string(1000000, 'x'));
    Run(ResultJob());
    EXPECT_FALSE(std::filesystem::exists(log + ".bak")); // exactly the limit: stays
    EXPECT_GT(std::filesystem::file_size(log), 1000000u);
    Run(ResultJob());
    EXPECT_TRUE(std::filesystem::exists(log + ".bak"));
    EXPECT_EQ(LogMessages().front(), "Programmstart");
}

// The settings use CP1252 and CRLF. AccessVersion -1 is written back as 0, and the default
// download address is added. A second run writes the same bytes, so reading and writing are
// stable.
TEST_F(EndToEndTest, SettingsAreWrittenAtExitAndReadAtTheNextStart) {
    WriteFile(SettingsPath(), "[User]\r\nName=Meier\r\nStra\xDF"
                              "e=Hauptstra\xDF"
                              "e 1\r\n\r\n[Settings]\r\n"
                              "AccessVersion=-1\r\nKeyFile=/keys/kunde.key\r\nURL-Upload=up.example\r\n\r\n"
                              "[Projects]\r\nNumber=0\r\n");
    Run(ResultJob());
    std::string written = ReadFile(SettingsPath());
    for (const char* expected : {"Name=Meier",
                                 "Stra\xDF"
                                 "e=Hauptstra\xDF"
                                 "e 1",
                                 "AccessVersion=0", "KeyFile=/keys/kunde.key", "URL-Upload=up.example",
                                 "URL-Download=https://service.norvane.example/download", "[Projects]"})
        EXPECT_NE(written.find(expected), std::string::npos) << expected << "\n" << written;
    Run(ResultJob());
    EXPECT_EQ(ReadFile(SettingsPath()), written);
}

// About 400 lines of roughly 110 bytes make about 44000 bytes, well over the 16000-byte limit. The
// write fails, the original file stays as it was, an error is logged, and the single regular file
// shows that no temporary file is left behind.
TEST_F(EndToEndTest, SettingsFileSurvivesAFailedWrite) {
    std::string big = "[Settings]\r\nKeyFile=/k.key\r\n\r\n[Big]\r\n";
    for (int i = 0; i < 400; ++i)
        big += "Value" + std::to_string(i) + "=" + std::string(100, 'v') + "\r\n";
    WriteFile(SettingsPath(), big);
    Run(ResultJob(), 16000);
    EXPECT_EQ(ReadFile(SettingsPath()), big);
    EXPECT_TRUE(LogHas("Die Einstellungen können nicht gespeichert werden: " + SettingsPath()));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Config + "/Norvane"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A directory in place of the settings file cannot be read. It is left untouched, and the failure
// is logged.
TEST_F(EndToEndTest, UnreadableSettingsAreNotOverwritten) {
    std::filesystem::create_directories(SettingsPath());
    Run(ResultJob());
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
    EXPECT_TRUE(LogHas("Die Einstellungen können nicht gelesen werden: " + SettingsPath()));
}

// Help and version exit with 0 and leave no message.log behind.
TEST_F(EndToEndTest, HelpAndVersion) {
    SRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("-auftrag <Masterprojekt> -eingabe <Adressdatei>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Program + "message.log"));
    SRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Veltro 1.0.0.0\n");
}

} // namespace
