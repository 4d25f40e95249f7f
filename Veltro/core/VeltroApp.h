#pragma once
// CVeltroApp: everything that exists once per process, without any user interface:
// settings, log, status texts, command line, exit status and the two batch jobs.
// Start-up (InitInstance), the queued batch job and the exit sequence (ExitInstance)
// run the same in a batch run and under the windowed program; the windowed program
// installs its own job poster and exit request.
#include "AppDocument.h"
#include "CommandLineInfo.h"
#include "CustomerDetails.h"
#include "RecentFileList.h"
#include "StatusTexts.h"

#include <pkmfcext/UserSettings.h>
#include <pktools/PkString.h>

#include <deque>
#include <functional>
#include <memory>

class CVeltroApp {
public:
    // The jobs that start-up queues for a batch run.
    enum batchJob { jobBatchCreate = 1, jobBatchResult = 2 };
    static constexpr long long kLogLimit = 1000000;

    using DocumentFactory = std::function<std::unique_ptr<CAppDocument>(CVeltroApp&)>;
    // Queues a job to run once start-up is over; false when that fails.
    using JobPoster = std::function<bool(int job)>;

    CVeltroApp();
    CVeltroApp(const CVeltroApp&) = delete;
    CVeltroApp& operator=(const CVeltroApp&) = delete;
    virtual ~CVeltroApp();

    // Hooks; by default the document is a CPendingDocument, jobs go into an own queue
    // (RunPendingJobs) and an exit request ends that queue.
    void SetDocumentFactory(DocumentFactory factory) { m_DocumentFactory = std::move(factory); }
    void SetJobPoster(JobPoster poster) { m_JobPoster = std::move(poster); }
    void SetExitRequest(std::function<void()> request) { m_ExitRequest = std::move(request); }

    // Start-up with the program's arguments (UTF-8). Returns false when it failed; the
    // exit status is then -1 and "message.log" says so.
    bool InitInstance(int argc, const char* const argv[]);
    // Runs the queued jobs in order until the queue is empty or an exit was requested.
    void RunPendingJobs();
    // Closes the document (a batch run answers its questions by itself).
    void CloseDocument();
    // Writes the settings back and the final "message.log"; returns the exit status.
    int ExitInstance();

    // The batch jobs, as the queue delivers them.
    void OnBatchCreate();
    void OnBatchResult();
    void RunJob(int job);

    // Sets the exit status; 0 is never set again once it has changed, and a failure
    // (-1) always wins over success.
    void SetExitStatus(int status);
    int ExitStatus() const { return m_nExitStatus; }

    const CPkString& ProgramDir() const { return m_ProgramDirectory; }
    const CPkString& LogFile() const { return m_LogFile; }
    const CPkString& KeyFile() const { return m_KeyFile; }
    void SetKeyFile(const char* path) { m_KeyFile = path; }
    int AccessVersion() const { return m_nAccessVersion; }
    bool NoEncryption() const { return m_bNoEncryption; }
    bool IsBatch() const { return m_bBatch; }
    bool IsMinimized() const { return m_bMinimized; }
    CAppDocument* CurrentDocument() const { return m_pDocument.get(); }
    const CPkString& UploadPage() const { return m_UploadPage; }
    const CPkString& DownloadPage() const { return m_DownloadPage; }
    // The browser options: addresses without a scheme get "http://".
    void SetPageAddresses(const char* upload, const char* download);
    const CPkString& ShortVersionText() const { return m_ShortVersion; }
    const CPkString& LongVersionText() const { return m_LongVersion; }
    CCustomerDetails& CustomerDetails() { return m_CustomerDetails; }
    const CStatusTexts& StatusTexts() const { return m_StatusTexts; }
    // "(code) text" of a status code of type 'A', 'E' or 'N'; "" when unknown.
    CPkString StatusText(char type, int code) const { return m_StatusTexts.Lookup(type, code); }
    CUserSettings& UserSettings() { return m_Settings; }
    CRecentFileList& RecentFiles() { return m_RecentFiles; }
    const CMyCommandLineInfo& CommandLine() const { return m_CommandLine; }

private:
    // Start-up, in its order (AppStartup.cpp).
    bool RunStartup(int argc, const char* const argv[]);
    void OpenLog();
    void ReadVersion();
    void ReadSettings();
    void ParseArguments(int argc, const char* const argv[]);
    bool ProcessShellCommand();
    bool ReadStatusTexts();
    bool CheckBatchRequest();
    bool QueueBatchJob();
    bool QueueCreateOrder();
    bool StartupFailed();
    bool StartupError(int id, const char* text);
    // Exit (AppExit.cpp).
    void WriteSettings();
    // Batch jobs (BatchJobs.cpp).
    void EndBatchJob();
    bool PostJob(int job);

    CPkString m_KeyFile;
    int m_nAccessVersion = -1;
    std::unique_ptr<CAppDocument> m_pDocument;
    bool m_bMinimized = false;
    CPkString m_ProgramDirectory;
    bool m_bNoEncryption = false;
    bool m_bBatch = false;
    CPkString m_UploadPage;
    CPkString m_DownloadPage;
    int m_nExitStatus = 0;
    CCustomerDetails m_CustomerDetails;
    CPkString m_ShortVersion;
    CPkString m_LongVersion;

    CPkString m_LogFile;
    CUserSettings m_Settings;
    bool m_bSettingsRead = false;
    CRecentFileList m_RecentFiles;
    CStatusTexts m_StatusTexts;
    CMyCommandLineInfo m_CommandLine;
    DocumentFactory m_DocumentFactory;
    JobPoster m_JobPoster;
    std::function<void()> m_ExitRequest;
    std::deque<int> m_PendingJobs;
    bool m_bExitRequested = false;
};
