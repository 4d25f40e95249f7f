// The project document's result rows, their exported marks and the output file.
#include "ExportMarks.h"
#include "OutputDocument.h"
#include "OutputSource.h"
#include "VeltroApp.h"
#include "VeltroDoc.h"

#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>

bool CVeltroDoc::HasOutputPage() {
    return HasProject() && (m_nState == stateOrdered || m_nState == stateImported);
}

bool CVeltroDoc::WriteOutputFile(const char* path) {
    return RunDocumentOutput(*this, path);
}

COutputSource* CVeltroDoc::OutputSource() {
    if (!HasProject() || !m_Database.IsOpen())
        return nullptr;
    if (!m_pOutputSource)
        m_pOutputSource = std::make_unique<COutputSource>(m_Database, m_pConfig.get(), m_App.StatusTexts());
    return m_pOutputSource.get();
}

void CVeltroDoc::CloseOutputSource() {
    if (m_pOutputSource)
        m_pOutputSource->Close();
}

bool CVeltroDoc::ResetExported() {
    return m_Database.IsOpen() && ResetExportMarks(m_Database);
}

// The default answer is "OK", which is no "yes": a batch run leaves the marks alone.
bool CVeltroDoc::AskToResetExported() {
    unsigned answer = PkBatchMessageBox(
        1003, IDOK, "Sollen alle Sätze als nicht exportiert markiert werden?"_cp, MB_YESNO | MB_ICONQUESTION);
    return answer == IDYES && ResetExported();
}

bool CVeltroDoc::MarkExported(const CWrittenRecords& records) {
    return m_Database.IsOpen() && ::MarkExported(m_Database, records);
}
