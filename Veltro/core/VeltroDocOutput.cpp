// The project document's result rows, their exported marks and the output file.
#include "ExportMarks.h"
#include "OutputDocument.h"
#include "OutputSource.h"
#include "VeltroApp.h"
#include "VeltroDoc.h"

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

bool CVeltroDoc::ResetExported() {
    return m_Database.IsOpen() && ResetExportMarks(m_Database);
}

bool CVeltroDoc::MarkExported(const std::vector<long>& numbers) {
    return m_Database.IsOpen() && ::MarkExported(m_Database, numbers);
}
