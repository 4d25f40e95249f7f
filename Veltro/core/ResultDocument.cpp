// Built once the project document is part of the tree.
#if __has_include("VeltroDoc.h")
#include "ResultDocument.h"

#include "OrderCommand.h"
#include "ResultReader.h"
#include "VeltroApp.h"
#include "VeltroDoc.h"

#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>

#include <cstring>

namespace {

// Lets the result reader reach the open document's directory and database, and after a successful
// import sets the document's imported state, order ID and modified mark.
class CDocumentResultProject : public CResultProject {
public:
    explicit CDocumentResultProject(CVeltroDoc& doc) : m_Doc(doc) {}
    CPkString ResultProjectDirectory() override { return m_Doc.ProjectDirectory(); }
    CPkDbDatabase& ResultDatabase() override { return m_Doc.Database(); }
    void ResultImported(const CPkString& orderId) override {
        m_Doc.SetState(CVeltroDoc::stateImported);
        m_Doc.SetOrderId(orderId);
        m_Doc.SetModified(true);
    }

private:
    CVeltroDoc& m_Doc;
};

// Shows a message only when text is given; with id 0 and no text it only sets the exit status to
// -1, and it returns false so callers can return its result directly.
bool Fail(CVeltroDoc& doc, int id, const char* text) {
    if (text)
        PkBatchMessageBox(id, IDOK, text, MB_OK | MB_ICONERROR);
    doc.App().SetExitStatus(-1);
    return false;
}

// Opens the project of the result file unless it is the open one.
bool OpenResultProject(CVeltroDoc& doc, const CPkString& id) {
    int i = doc.ProjectList().FindById(id);
    if (i < 0)
        return Fail(doc, 2022,
                    "Es wurde kein Projekt gefunden, welches zur \nangegebenen Ergebnisdatei geh\xF6"
                    "rt.");
    SProjectDesc desc = doc.ProjectList()[i];
    _theLog << "zugeh\xF6riges Projekt, Verzeichnis " << desc.m_Directory << ", Name " << desc.m_Name
            << CPkLog::endl;
    // When the found project is already open it is used as it is, without asking to save.
    if (doc.HasProject() && strcmp(doc.Directory(), desc.m_Directory) == 0 &&
        strcmp(doc.Name(), desc.m_Name) == 0)
        return true;
    // Otherwise the user may save the current project first; declining, or a failed open, ends the
    // import without a message here.
    if (!doc.AskToSave() || !doc.OpenProject(desc.m_Directory, desc.m_Name))
        return Fail(doc, 0, nullptr);
    return true;
}

} // namespace

bool RunDocumentImport(CVeltroDoc& doc) {
    CPkString path = doc.ResultFile();
    CPkString id, text;
    text.Format("Die Datei '%s' ist keine g\xFCltige Ergebnisdatei", static_cast<const char*>(path));
    // A nonzero result is message id 2020 or 2021, shown with the text prepared above.
    if (int message = ResultProjectId(path, id))
        return Fail(doc, message, text);
    _theLog << "Projekt-ID der einzuspielenden Datei: " << id << CPkLog::endl;
    if (!OpenResultProject(doc, id))
        return false;
    COrderSettings settings = OrderSettingsOf(doc.App());
    CTerminalProgress progress;
    CDocumentResultProject project(doc);
    bool read = CResultReader(project, settings, progress).Read(path);
    // The key file goes back into the application even when reading failed, since unpacking may
    // have chosen another one.
    doc.App().SetKeyFile(settings.m_KeyFile);
    return read || Fail(doc, 0, nullptr);
}
#endif
