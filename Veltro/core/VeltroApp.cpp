/*
 * Queues and runs the batch jobs, keeps the exit status and closes the document for the
 * process-wide application object. A job goes to the installed poster when there is one, or else
 * into m_PendingJobs, which RunPendingJobs works off in order. Each job runs under RunGuarded, and
 * a job that throws sets the exit status to -1 and ends the batch job.
 */
#include "VeltroApp.h"

#include "ExceptionBarrier.h"
#include "PageAddresses.h"

#include <pkmfcext/PkLog.h>
#include <pktools/PkCp1252.h>

CVeltroApp::CVeltroApp() : m_Settings("Norvane", "Veltro") {}

CVeltroApp::~CVeltroApp() = default;

void CVeltroApp::SetExitStatus(int status) {
    // -1 always overwrites; any other value is taken only while the status is still 0, so 2
    // followed by 3 keeps 2, and 2 followed by -1 gives -1.
    if (status == -1 || m_nExitStatus == 0)
        m_nExitStatus = status;
}

void CVeltroApp::SetPageAddresses(const char* upload, const char* download) {
    m_UploadPage = CompletePageAddress(upload);
    m_DownloadPage = CompletePageAddress(download);
}

bool CVeltroApp::PostJob(int job) {
    if (!m_JobPoster) {
        m_PendingJobs.push_back(job);
        return true;
    }
    if (m_JobPoster(job))
        return true;
    _theLog << "Der Stapelauftrag kann nicht eingereiht werden." << CPkLog::endl;
    return false;
}

void CVeltroApp::RunPendingJobs() {
    while (!m_PendingJobs.empty() && !m_bExitRequested) {
        int job = m_PendingJobs.front();
        m_PendingJobs.pop_front();
        RunJob(job);
    }
}

// A job that ends with an exception has failed, and the run still ends as a job does.
void CVeltroApp::RunJob(int job) {
    std::optional<bool> done = RunGuarded("im Stapelauftrag", [&] {
        if (job == jobBatchCreate)
            OnBatchCreate();
        else if (job == jobBatchResult)
            OnBatchResult();
        return true;
    });
    if (!done) {
        SetExitStatus(-1);
        EndBatchJob();
    }
}

void CVeltroApp::CloseDocument() {
    if (m_pDocument)
        RunGuarded("beim Schließen des Projekts"_cp, [&] { return m_pDocument->CloseDocument(); });
    m_pDocument.reset();
}
