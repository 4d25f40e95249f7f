// The two batch jobs; start-up queues one of them and it runs once start-up is over.
#include "VeltroApp.h"

#include <pkmfcext/PkLog.h>

namespace {

void LogStep(const char* step) {
    _theLog << "Kommandozeilen-gesteuerte Projektbearbeitung " << step << CPkLog::endl;
}

} // namespace

void CVeltroApp::OnBatchCreate() {
    if (!m_pDocument)
        return;
    LogStep("Auftrag erstellen...");
    if (!m_pDocument->CreateOrderFile())
        SetExitStatus(-1);
    LogStep("Auftrag erstellen fertig");
    EndBatchJob();
}

// An output file is written only from a result that was read in, and a project
// without an output page cannot give the output file the job promises.
void CVeltroApp::OnBatchResult() {
    if (!m_pDocument)
        return;
    LogStep("Ergebnis einspielen...");
    bool imported = m_pDocument->ImportResult();
    if (!imported)
        SetExitStatus(-1);
    LogStep("Ergebnis einspielen fertig");
    LogStep("Ausgabedatei schreiben...");
    if (!imported) {
        LogStep("Ausgabedatei nicht geschrieben, da das Ergebnis nicht eingespielt wurde.");
    } else if (!m_pDocument->HasOutputPage()) {
        LogStep("Ausgabedatei nicht geschrieben: das Projekt hat keine Ausgabeseite.");
        SetExitStatus(-1);
    } else {
        if (!m_pDocument->WriteOutputFile(m_CommandLine.m_BatchInfo.m_OutputPath))
            SetExitStatus(-1);
        LogStep("Ausgabedatei geschrieben.");
    }
    EndBatchJob();
}

void CVeltroApp::EndBatchJob() {
    if (m_nExitStatus != 0) {
        LogStep("Status 0");
    } else {
        SetExitStatus(1);
        LogStep("Status 1");
    }
    LogStep("Programm beenden");
    m_bExitRequested = true;
    if (m_ExitRequest)
        m_ExitRequest();
}
