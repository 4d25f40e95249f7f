// Start-up of the application, step by step.
#include "AppVersion.h"
#include "ExceptionBarrier.h"
#include "PendingDocument.h"
#include "ProgramFiles.h"
#include "VeltroApp.h"

#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkEncoding.h>
#include <pktools/PkFile.h>

#include <cstdio>

namespace {

// directory/name, also for a project path given with a trailing "/".
void SplitProjectPath(CPkString path, CPkString& directory, CPkString& name) {
    // Trailing separators are dropped so that a path like "/p/Master/" is split as "/p/Master";
    // the length check keeps a lone separator as it is.
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == CPkString::PathSep())
        path = path.Left(path.GetLength() - 1);
    CPkFile::SplitPath(path, directory, name);
}

// Adds a separator only when one is missing: "/p" or "/p/" with "Child" both give "/p/Child", and
// an empty directory gives the bare name.
CPkString JoinPath(const CPkString& directory, const CPkString& name) {
    CPkString path(directory);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != CPkString::PathSep())
        path += CPkString::PathSep();
    return path + name;
}

} // namespace

// An exception in any start-up step becomes nullopt and message 2000; a step that returns false
// has already logged or shown its problem. Either way StartupFailed records exit status -1 in the
// message log and the caller gets false.
bool CVeltroApp::InitInstance(int argc, const char* const argv[]) {
    std::optional<bool> started = RunGuarded("beim Programmstart", [&] { return RunStartup(argc, argv); });
    if (!started)
        StartupError(2000, "Programm kann nicht initialisiert werden");
    return started.value_or(false) || StartupFailed();
}

// The log opens first so every later step can write to it; the arguments must be parsed before
// ProcessShellCommand reads m_CommandLine, and CheckBatchRequest must pass before QueueBatchJob
// posts anything. Any false return stops start-up without queueing a job.
bool CVeltroApp::RunStartup(int argc, const char* const argv[]) {
    m_nExitStatus = 0;
    m_ProgramDirectory = ProgramDirectory();
    OpenLog();
    ReadVersion();
    ReadSettings();
    ParseArguments(argc, argv);
    if (!ProcessShellCommand())
        return false;
    m_nAccessVersion = 0; // projects opened from here on without a version get the older engine
    if (!ReadStatusTexts() || !CheckBatchRequest())
        return false;
    return QueueBatchJob();
}

void CVeltroApp::OpenLog() {
    m_LogFile = m_ProgramDirectory + "Veltro.log";
    RotateLogFile(m_LogFile, kLogLimit);
    _theLog.Open(m_LogFile);
    _theLog << "Programmstart" << CPkLog::endl;
}

void CVeltroApp::ReadVersion() {
    m_LongVersion = LongVersion();
    m_ShortVersion = ShortVersion();
    _theLog << "Version " << m_ShortVersion << " (" << m_LongVersion << ")" << CPkLog::endl;
}

// A request for a batch job never waits for a dialog, even when it cannot run.
void CVeltroApp::ParseArguments(int argc, const char* const argv[]) {
    m_CommandLine = CMyCommandLineInfo();
    ParseCommandLine(m_CommandLine, argc, argv);
    // An invalid request (both jobs asked for) still switches the message boxes to batch mode, so
    // its error needs no dialog, but it is not a batch run and never starts minimized.
    int mode = m_CommandLine.m_BatchInfo.m_nMode;
    m_bBatch = mode == CBatchInfo::createOrder || mode == CBatchInfo::readResult;
    PkBatchMessageBoxSetMode(mode != CBatchInfo::none);
    m_bMinimized = m_CommandLine.m_bMinWin && m_bBatch;
    _theLog << "Window minimiert: " << (m_bMinimized ? "true" : "false") << CPkLog::endl;
}

bool CVeltroApp::ProcessShellCommand() {
    m_pDocument = m_DocumentFactory ? m_DocumentFactory(*this) : std::make_unique<CPendingDocument>();
    bool open = m_CommandLine.m_nShellCommand == CCommandLineInfo::FileOpen;
    const CPkString& file = m_CommandLine.m_strFileName;
    // A file named on the command line is opened and added to the recent files; without one a new
    // document is made.
    if (open ? m_pDocument->OpenDocument(file) : m_pDocument->NewDocument()) {
        if (open)
            m_RecentFiles.Add(file);
        return true;
    }
    _theLog << (open ? "Projekt kann nicht geöffnet werden: "_cp
                     : "Neues Projekt kann nicht angelegt werden"_cp)
            << (open ? static_cast<const char*>(file) : "") << CPkLog::endl;
    // The document is dropped so no half-opened project stays behind; OnBatchCreate and
    // OnBatchResult return at once on a null document.
    m_pDocument.reset();
    return false;
}

bool CVeltroApp::ReadStatusTexts() {
    CPkString path = m_ProgramDirectory + "Stati.txt";
    // Read returns an empty string on success and the error text otherwise.
    CPkString error = m_StatusTexts.Read(path);
    if (error.IsEmpty())
        return true;
    return StartupError(2001, CPkString("Fehler beim Lesen der Stati-Datei (") + path + "):\n" + error);
}

bool CVeltroApp::CheckBatchRequest() {
    m_bNoEncryption = m_CommandLine.m_bNoCrypt;
    _theLog << "Parameter: " << m_CommandLine.m_Parameters << CPkLog::endl;
    // No job, or a complete job whose parameters were all representable in code page 1252, passes;
    // an invalid or incomplete request gets message 2001 with the parameters as given.
    if (m_CommandLine.m_BatchInfo.m_nMode == CBatchInfo::none || m_CommandLine.IsRunnableBatch())
        return true;
    return StartupError(2001, CPkString("Ungültige Argumente: "_cp) + m_CommandLine.m_Parameters);
}

bool CVeltroApp::QueueBatchJob() {
    const CBatchInfo& batch = m_CommandLine.m_BatchInfo;
    if (batch.m_nMode == CBatchInfo::none)
        return true;
    bool queued = false;
    if (batch.m_nMode == CBatchInfo::createOrder) {
        queued = QueueCreateOrder();
    } else {
        // Only readResult reaches this branch, since CheckBatchRequest has already turned away
        // invalid requests.
        m_pDocument->SetResultFile(batch.m_InputPath);
        m_pDocument->SetOutputFile(batch.m_OutputPath);
        queued = PostJob(jobBatchResult);
    }
    if (queued)
        WriteMessageLog(m_ProgramDirectory, m_nExitStatus, std::time(nullptr));
    return queued;
}

bool CVeltroApp::QueueCreateOrder() {
    const CBatchInfo& batch = m_CommandLine.m_BatchInfo;
    CPkString directory, name, newDirectory, newName;
    // The master project's path is split into directory and name; CreateChildProject reports where
    // the child project went, and that directory and name are joined again to open it.
    SplitProjectPath(batch.m_ProjectPath, directory, name);
    if (!m_pDocument->CreateChildProject(directory, name, batch.m_InputPath, newDirectory, newName))
        return StartupError(2002, "Der neue Auftrag kann nicht angelegt werden.");
    m_pDocument->SetOrderDestination(batch.m_OutputPath);
    if (!m_pDocument->OpenProjectByPath(JoinPath(newDirectory, newName)))
        return StartupError(2003, "neues Unterprojekt kann nicht geöffnet werden."_cp);
    return PostJob(jobBatchCreate);
}

// Shows the message (the batch mode answers it) and, for a batch request, prints it
// on standard error too, since no one sees a dialog there. Always false.
bool CVeltroApp::StartupError(int id, const char* text) {
    PkBatchMessageBox(id, IDOK, text, MB_OK | MB_ICONERROR, 0);
    // The text is code page 1252 and is converted to UTF-8 for the console.
    if (PkBatchMessageBoxGetMode())
        std::fprintf(stderr, "Veltro: %s\n", Cp1252ToUtf8(text).c_str());
    return false;
}

bool CVeltroApp::StartupFailed() {
    // Status -1 marks the failed start-up in the message log; returning false lets InitInstance
    // finish in one expression.
    m_nExitStatus = -1;
    WriteMessageLog(m_ProgramDirectory, m_nExitStatus, std::time(nullptr));
    return false;
}
