// The project document: new, open, save, ask-to-save and close.
#include "VeltroDoc.h"

#include "InputFilterFactory.h"
#include "OrderDocument.h"
#include "OutputSource.h"
#include "ProjectDatabase.h"
#include "ProjectFiles.h"
#include "ResultDocument.h"
#include "VeltroApp.h"

#include <pkmfcext/PkDbEngine.h>
#include <pkmfcext/PkDbException.h>
#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkFile.h>

#include <algorithm>
#include <cstring>

namespace {

// Shows the message of an engine exception caught by pointer as message 2018. Every caller then
// undoes its step and returns false.
void ShowEngineError(CPkException* e) {
    CPkExceptionGuard guard(e);
    PkBatchMessageBox(2018, IDOK, e->Message(), MB_OK | MB_ICONERROR);
}

} // namespace

CVeltroDoc::CVeltroDoc(CVeltroApp& app, CProjectIdMaker::Clock clock)
    : m_App(app), m_IdMaker(app.UserSettings(), std::move(clock)) {
    // The ID maker and the project list both work on the application's settings held in memory.
    m_Projects.Load(app.UserSettings());
}

CVeltroDoc::~CVeltroDoc() {
    // The list is stored before the project is emptied, and without AskToSave, so unsaved changes
    // are dropped here.
    StoreProjectList();
    EmptyDocument();
}

void CVeltroDoc::StoreProjectList() {
    m_Projects.Store(m_App.UserSettings());
}

void CVeltroDoc::SetPending(const char* directory, const char* name) {
    m_PendingDirectory = directory;
    m_PendingName = name;
}

void CVeltroDoc::RemoveView(CProjectView* view) {
    m_Views.erase(std::remove(m_Views.begin(), m_Views.end(), view), m_Views.end());
}

bool CVeltroDoc::IsModified() const {
    return m_bModified || IsInputFilterModified(m_pInputFilter);
}

CPkString CVeltroDoc::ProjectDirectory() const {
    // For example, directory "C:/P" and name "A" give "C:/P/A/". "" comes only when both parts are
    // empty.
    return m_Directory.IsEmpty() && m_Name.IsEmpty() ? CPkString()
                                                     : WithSlash(WithSlash(m_Directory) + m_Name);
}

// ---- the application's interface ----

bool CVeltroDoc::NewDocument() {
    return OnNewDocument();
}

bool CVeltroDoc::OpenDocument(const char* projectFile) {
    CPkString path(projectFile), directory, name;
    CPkFile::SplitPath(path, directory, name);
    // A path to the project file itself (any case of "Projekt.vlt") is cut back to its directory.
    // Any other path is taken as the project directory, and its last part becomes the name.
    if (name.CompareNoCase("Projekt.vlt") == 0)
        path = directory;
    SplitProjectDirectory(path, directory, name);
    return OpenProject(directory, name);
}

bool CVeltroDoc::OpenProjectByPath(const char* path) {
    if (!path || !*path)
        return false;
    CPkString directory, name;
    CPkFile::SplitPath(path, directory, name);
    // Nothing is saved or emptied here. OnOpenDocument asks to save first, but the old project is
    // not emptied before the new one is read.
    SetPending(directory, name);
    return OnOpenDocument();
}

// Both rebuild or rewrite the result tables: the result rows are closed first, so no
// reading of theirs holds the tables.
bool CVeltroDoc::CreateOrderFile() {
    // The output source is only closed here, not freed, so its next rebuild reopens the record
    // sets.
    CloseOutputSource();
    return RunDocumentOrder(*this);
}

bool CVeltroDoc::ImportResult() {
    CloseOutputSource();
    return RunDocumentImport(*this);
}

bool CVeltroDoc::CloseDocument() {
    StoreProjectList(); // the application writes its settings right after closing at exit
    if (!AskToSave(1005))
        return false;
    EmptyDocument();
    return true;
}

// ---- new, open, save ----

bool CVeltroDoc::NewProject(const char* directory, const char* name) {
    SetPending(directory, name);
    return OnNewDocument();
}

bool CVeltroDoc::OpenProject(const char* directory, const char* name) {
    // Reopening the open project does not read the file again. The views only reload their
    // settings from the project file held in memory, and nothing is asked.
    if (HasProject() && m_Directory == directory && m_Name == name) {
        for (CProjectView* view : m_Views)
            view->LoadSettings(*m_pConfig);
        return true;
    }
    // A cancel at the save question keeps the current project open and untouched.
    if (!AskToSave(1005))
        return false;
    EmptyDocument();
    SetPending(directory, name);
    return OnOpenDocument();
}

bool CVeltroDoc::TakePending(const char* action) {
    // Both parts must be set. The pending pair is cleared once taken, so a later new or open does
    // not pick it up again.
    if (m_PendingDirectory.IsEmpty() || m_PendingName.IsEmpty())
        return false;
    m_Directory = m_PendingDirectory;
    m_Name = m_PendingName;
    SetPending("", "");
    _theLog << action << ", Verzeichnis " << m_Directory << ", Name " << m_Name << CPkLog::endl;
    return true;
}

bool CVeltroDoc::OnNewDocument() {
    if (!AskToSave(1005))
        return false;
    EmptyDocument();
    if (!TakePending("Projekt anlegen"))
        return true; // start-up without a project file: an empty document
    CPkString error;
    // The config object exists before the directory is made, so the failure log can name its path.
    m_pConfig = std::make_unique<CVLTProjectConfig>(m_Directory, m_Name);
    if (!MakeProjectDirectory(ProjectDirectory(), error) || !m_pConfig->InitConfigFile()) {
        _theLog << "Die Projektdatei kann nicht geschrieben werden: " << m_pConfig->GetPath() << " " << error
                << CPkLog::endl;
        EmptyDocument();
        return false;
    }
    // The ID goes only into the config held in memory; InitConfigFile has already written the file
    // without it, so the file gets the ID at the first save.
    m_ProjectId = MakeProjectId();
    _theLog << "Projekt-ID: " << m_ProjectId << CPkLog::endl;
    m_pConfig->SetValue("Document", "ProjectID", m_ProjectId);
    // -1 makes StartDao use the application's engine version and record it in the new project
    // file.
    if (!StartDao(-1)) {
        EmptyDocument();
        return false;
    }
    try {
        CreateProjectDatabase(m_Database, ProjectDirectory());
    } catch (CPkException* e) {
        ShowEngineError(e);
        EmptyDocument();
        return false;
    }
    // A new project counts as modified and never saved, so answering no at the save question
    // deletes its directory again.
    m_nState = stateCreated;
    m_bNeverSaved = true;
    m_bModified = true;
    return true;
}

bool CVeltroDoc::OnOpenDocument() {
    if (!AskToSave(1005))
        return false;
    // Unlike a new document, opening with nothing pending is a failure.
    if (!TakePending("Projekt \xF6"
                     "ffnen"))
        return false;
    // Order matters: the project file supplies the engine version, and the engine must run before
    // the database opens. Any failure leaves an empty document.
    if (!ReadProjectFile() || !StartDao(ProjectAccessVersion()) || !OpenDatabase()) {
        EmptyDocument();
        return false;
    }
    _theLog << "Projekt ge\xF6"
               "ffnet."
            << CPkLog::endl;
    return true;
}

bool CVeltroDoc::ReadProjectFile() {
    m_pConfig = ReadUsableProject(m_Directory, m_Name, true);
    if (!m_pConfig)
        return false;
    ReadInputFilter();
    // Preset to 0 so a file without "state" reads as no state.
    m_nState = 0;
    m_pConfig->GetValue("Document", "state", m_nState);
    m_pConfig->GetValue("Document", "AuftragsID", m_OrderId);
    for (CProjectView* view : m_Views)
        view->LoadSettings(*m_pConfig);
    ReadProjectId();
    return true;
}

void CVeltroDoc::ReadInputFilter() {
    DeleteInputFilter(m_pInputFilter);
    m_pInputFilter = CreateProjectInputFilter(*m_pConfig, ProjectDirectory());
}

void CVeltroDoc::ReadProjectId() {
    m_pConfig->GetValue("Document", "ProjectID", m_ProjectId);
    _theLog << "eingelesene Projekt-ID: " << m_ProjectId << CPkLog::endl;
    // A project without an ID gets a new one. Message 2050 is shown, and the modified mark makes
    // the next save write the ID.
    if (!m_ProjectId.IsEmpty())
        return;
    m_ProjectId = MakeProjectId();
    _theLog << "erzeugte Projekt-ID: " << m_ProjectId << CPkLog::endl;
    CPkString text;
    text.Format(
        "Das Projekt '%s' im Verzeichnis '%s' enth\xE4lt keine Projekt-ID!\nDem Projekt wird die ID %s "
        "zugeordnet.",
        static_cast<const char*>(m_Name), static_cast<const char*>(m_Directory),
        static_cast<const char*>(m_ProjectId));
    PkBatchMessageBox(2050, IDOK, text, MB_OK | MB_ICONERROR);
    m_bModified = true;
}

// The engine version comes from the project file; the upgrade runs in one transaction.
bool CVeltroDoc::OpenDatabase() {
    try {
        // The output source is dropped before the database closes, as its record sets use that
        // database.
        m_pOutputSource.reset();
        m_Database.Close();
        m_Database.Open(ProjectDirectory() + kProjectDatabaseFile);
        // The upgrade receives the reset value of the differentiated status from "Stati.txt".
        UpgradeProjectDatabase(m_Database, m_App.StatusTexts().ResetVerStatDiff());
    } catch (CPkException* e) {
        ShowEngineError(e);
        return false;
    }
    return true;
}

int CVeltroDoc::ProjectAccessVersion() {
    // -1 when the project file has no AccessVersion, which makes StartDao fall back to the
    // application's version.
    int version = -1;
    m_pConfig->GetValue("Document", "AccessVersion", version);
    return version;
}

bool CVeltroDoc::StartDao(int version) {
    // The engine is restarted on every call, and m_bDaoReady stays false until Start succeeds.
    if (CPkDbEngine::IsStarted())
        CPkDbEngine::Shutdown();
    m_bDaoReady = false;
    if (version == -1)
        version = m_App.AccessVersion();
    // Any nonzero value becomes 1: 3 gives 1 and 0 stays 0. An application version of -1 also
    // gives 1.
    version = version != 0 ? 1 : 0;
    if (m_pConfig)
        m_pConfig->SetValue("Document", "AccessVersion", version);
    try {
        CPkDbEngine::Start(version);
    } catch (CPkException* e) {
        ShowEngineError(e);
        return false;
    }
    m_bDaoReady = true;
    return true;
}

bool CVeltroDoc::SaveProject() {
    // Without a project there is nothing to save, which counts as success.
    if (!m_pConfig)
        return true;
    _theLog << "Projekt speichern..." << CPkLog::endl;
    if (m_pInputFilter)
        SaveProjectInputFilter(*m_pInputFilter, *m_pConfig);
    m_pConfig->SetValue("Document", "state", m_nState);
    m_pConfig->SetValue("Document", "ProjectID", m_ProjectId);
    m_pConfig->SetValue("Document", "AuftragsID", m_OrderId);
    for (CProjectView* view : m_Views)
        view->SaveSettings(*m_pConfig);
    // On a failed write, both marks stay set, so AskToSave returns false and the project remains
    // open and modified.
    if (!m_pConfig->WriteConfigFile()) {
        _theLog << "Fehler beim Projekt speichern." << CPkLog::endl;
        return false;
    }
    ClearInputFilterModified(m_pInputFilter);
    m_bModified = false;
    m_bNeverSaved = false;
    _theLog << "Projekt gespeichert." << CPkLog::endl;
    return true;
}

// A failed save counts as cancelled, so the changes are not thrown away behind the
// user's back.
bool CVeltroDoc::AskToSave(int id) {
    if (!HasProject() || !IsModified())
        return true;
    // A batch run takes the given default, IDYES, and so saves.
    unsigned answer =
        PkBatchMessageBox(id, IDYES, "Sollen die \xC4nderungen im aktuellen Projekt gespeichert werden?",
                          MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        return SaveProject();
    // Cancel, or any answer other than yes or no, stops the caller.
    if (answer != IDNO)
        return false;
    // No: a never-saved project is removed from disk and list, then every project is emptied
    // without saving.
    DiscardNeverSaved();
    EmptyDocument();
    return true;
}

void CVeltroDoc::DiscardNeverSaved() {
    if (!m_bNeverSaved)
        return;
    CPkString directory = ProjectDirectory(), error;
    // The record sets and the database are closed before the project tree is deleted.
    m_pOutputSource.reset();
    m_Database.Close();
    m_Projects.Remove(m_Projects.Find(m_Directory, m_Name));
    StoreProjectList();
    if (!DeleteProjectTree(directory, error))
        _theLog << "Das Projektverzeichnis " << directory << " kann nicht gel\xF6scht werden: " << error
                << CPkLog::endl;
}

void CVeltroDoc::EmptyDocument() {
    m_pOutputSource.reset(); // puts the plain query back while the database is open
    m_Database.Close();
    DeleteInputFilter(m_pInputFilter);
    m_pConfig.reset();
    m_Directory.Empty();
    m_Name.Empty();
    m_ProjectId.Empty();
    m_OrderId.Empty();
    m_nState = 0;
    m_bModified = false;
    m_bNeverSaved = false;
}
