#include "OutputDocument.h"

#include "OutputSource.h"
#include "OutputWriter.h"
#include "VeltroDoc.h"

#include <pkmfcext/PkLog.h>

namespace {

class CDocumentOutputProject : public COutputProject {
public:
    explicit CDocumentOutputProject(CVeltroDoc& doc) : m_Doc(doc) {}
    COutputFilterSource& OutputRecords() override { return *m_Doc.OutputSource(); }
    CProjectConfig& OutputConfig() override { return *m_Doc.ProjectConfig(); }
    CPkDbDatabase& OutputDatabase() override { return m_Doc.Database(); }
    bool MarkWritten(const CWrittenRecords& records) override { return m_Doc.MarkExported(records); }

private:
    CVeltroDoc& m_Doc;
};

// Only the file is remembered: the writer's own settings stay as they were (lengths found
// for this output would cut the values of a later one), and a format the file name chose
// must not stick to a later output with another extension.
void RememberOutputFile(CVeltroDoc& doc, const char* path) {
    CProjectConfig& config = *doc.ProjectConfig();
    config.SetValue(kOutputStructureSection, "FileName", path);
    config.SetValue(kOutputStructureSection, "SearchPath", CPkString(path).GetPathName());
    doc.SetModified(true);
}

} // namespace

bool RunDocumentOutput(CVeltroDoc& doc, const char* path) {
    doc.SetOutputFile(path);
    if (!doc.HasProject() || !doc.OutputSource()) {
        _theLog << "Ausgabedatei: es ist kein Projekt ge\xF6"
                   "ffnet."
                << CPkLog::endl;
        return false;
    }
    CDocumentOutputProject project(doc);
    COutputWriter writer(project);
    writer.LoadSettings();
    writer.SetFileName(path);
    if (writer.Write() != COutputWriter::written)
        return false;
    RememberOutputFile(doc, path);
    return true;
}
