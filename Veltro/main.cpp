// Veltro: the workbench. A run with a batch job ("-auftrag" or "-ergebnis") works
// headless through the core and never connects to a display; the windowed program
// is started otherwise.
#include "VeltroApp.h"
#include "VeltroDoc.h"

#include <VeltroVersion.h>
#include <pktools/PkEncoding.h>

#include <cstdio>
#include <cstring>

namespace {

// Printed unchanged for --help before any application object exists, so asking for help never
// writes logs or settings.
const char kUsage[] =
    "Aufruf:\n"
    "  Veltro [Projektdatei]\n"
    "      Startet die Arbeitsoberfläche, optional mit einem Projekt.\n"
    "  Veltro -auftrag <Masterprojekt> -eingabe <Adressdatei> -ausgabe <Auftragsdatei> [-nocrypt] [-minwin]\n"
    "      Legt ein Unterprojekt des Masterprojekts (Verzeichnis und Name) für die Adressdatei an\n"
    "      und schreibt dessen Auftragsdatei; -nocrypt schreibt sie unverschlüsselt.\n"
    "  Veltro <Projektdatei> -ergebnis -eingabe <Ergebnisdatei> -ausgabe <Ausgabedatei> [-minwin]\n"
    "      Spielt die Ergebnisdatei in das Projekt ein und schreibt die Ausgabedatei.\n"
    "  Veltro --help | --version\n"
    "\n"
    "Ein Stapellauf hinterlässt im Programmverzeichnis die Datei message.log mit einer Zeile\n"
    "\"<Status>;<Zeit>\": 1 bei Erfolg, -1 bei einem Fehler; Einzelheiten stehen in Veltro.log.\n"
    "Das Programm endet mit 0 bei Erfolg und 255 bei einem Fehler.\n"
    "Umgebung: VELTRO_PROGRAM_DIR ersetzt das Programmverzeichnis, XDG_CONFIG_HOME den Ort der\n"
    "Einstellungen (Norvane/Veltro.ini).\n";

// Looks for an exact, case-sensitive match anywhere after the program name. The order of the
// arguments does not matter, and with no arguments the result is false.
bool HasOption(int argc, char* argv[], const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            return true;
    }
    return false;
}

// Parses the command line only to choose the run path. Every mode other than none counts as batch,
// including invalid, so a malformed batch request still runs headless and fails there instead of
// reaching the window.
bool AsksForBatchJob(int argc, char* argv[]) {
    CMyCommandLineInfo info;
    ParseCommandLine(info, argc, argv);
    return info.m_BatchInfo.m_nMode != CBatchInfo::none;
}

// Must run before InitInstance on either path, because start-up asks the application for its
// document. Each document made here is bound to the application that requests it.
void InstallDocument(CVeltroApp& app) {
    app.SetDocumentFactory([](CVeltroApp& owner) { return std::make_unique<CVeltroDoc>(owner); });
}

// Only status 1 counts as success. For example, 0 (nothing finished) and -1 (failure) both become
// 255.
int ProcessExitCode(int status) {
    return status == 1 ? 0 : 255;
}

// Queued jobs run only after a successful start-up, but CloseDocument and ExitInstance run in
// every case so the logs are finished. ExitInstance supplies the final status.
int RunHeadless(CVeltroApp& app, int argc, char* argv[]) {
    if (app.InitInstance(argc, argv))
        app.RunPendingJobs();
    app.CloseDocument();
    int status = app.ExitInstance();
    // The log file name is held in CP1252 and is converted so the terminal shows it correctly.
    if (status != 1)
        std::fprintf(stderr, "Veltro: Stapellauf fehlgeschlagen (Status %d), siehe %s\n", status,
                     Cp1252ToUtf8(static_cast<const char*>(app.LogFile())).c_str());
    return ProcessExitCode(status);
}

// Until the windowed program exists, an interactive start says so and fails.
int RunInteractive(CVeltroApp& app, int argc, char* argv[]) {
    // The result is ignored because this path fails in any case.
    app.InitInstance(argc, argv);
    std::fprintf(stderr, "Veltro: Die Arbeitsoberfläche ist in diesem Programm noch nicht enthalten; "
                         "Stapelläufe siehe Veltro --help.\n");
    // Forces failure; once set, a later status cannot raise it back to success.
    app.SetExitStatus(-1);
    app.CloseDocument();
    return ProcessExitCode(app.ExitInstance());
}

} // namespace

int main(int argc, char* argv[]) {
    if (HasOption(argc, argv, "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (HasOption(argc, argv, "--version")) {
        std::printf("Veltro %s\n", VELTRO_VERSION_TEXT);
        return 0;
    }
    CVeltroApp app;
    InstallDocument(app);
    // Help and version have already returned, so every other command line reaches exactly one of
    // the two runs.
    return AsksForBatchJob(argc, argv) ? RunHeadless(app, argc, argv) : RunInteractive(app, argc, argv);
}
