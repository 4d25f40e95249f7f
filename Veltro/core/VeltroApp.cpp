#include "VeltroApp.h"

#include "PageAddresses.h"

#include <pkmfcext/PkLog.h>

CVeltroApp::CVeltroApp() : m_Settings("Norvane", "Veltro") {}

CVeltroApp::~CVeltroApp() = default;

void CVeltroApp::SetExitStatus(int status) {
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

void CVeltroApp::RunJob(int job) {
    if (job == jobBatchCreate)
        OnBatchCreate();
    else if (job == jobBatchResult)
        OnBatchResult();
}

void CVeltroApp::CloseDocument() {
    if (m_pDocument)
        m_pDocument->CloseDocument();
    m_pDocument.reset();
}
