#pragma once
// CVeltroDoc: the one project document of the program, without any user interface. A
// project is the directory directory + name + "/" with the project file "Projekt.vlt",
// the project database "VltDb.mdb", the copy of the address file and the order and
// result files. The document creates, opens, saves and closes projects, makes child
// projects for batch runs, copies, moves and deletes projects, hands out project IDs
// and keeps the list of known projects. Every failure is shown (PkBatchMessageBox) or
// logged as the operation says, and reported by the result.
#include "AppDocument.h"
#include "ProjectId.h"
#include "ProjectList.h"
#include "ProjectView.h"
#include "VLTProjectConfig.h"

#include <pkmfcext/PkDbDatabase.h>

#include <memory>
#include <vector>

class COutputSource;
class CWrittenRecords;
class CPkInputFilter;
class CVeltroApp;

class CVeltroDoc : public CAppDocument, public CModifiedListener {
public:
    using SProjectDesc = ::SProjectDesc;
    enum projectState { stateCreated = 1, stateOrdered = 2, stateImported = 3 };

    // Loads the project list from the application's settings. The clock dates the
    // project IDs (the system's when not given).
    explicit CVeltroDoc(CVeltroApp& app, CProjectIdMaker::Clock clock = {});
    // Stores the project list into the application's settings and closes the project
    // without asking.
    ~CVeltroDoc() override;
    CVeltroDoc(const CVeltroDoc&) = delete;
    CVeltroDoc& operator=(const CVeltroDoc&) = delete;

    // ---- the application's interface ----
    // The framework's new-document operation on the pending directory and name; with
    // none pending it succeeds with an empty document.
    bool NewDocument() override;
    // Opens the project of a project file path (".../name/Projekt.vlt") or directory.
    bool OpenDocument(const char* projectFile) override;
    // Fails for an empty path; otherwise opens directory and name split from it.
    bool OpenProjectByPath(const char* path) override;
    bool CreateChildProject(const char* directory, const char* name, const char* input,
                            CPkString& newDirectory, CPkString& newName) override;
    void SetOrderDestination(const char* path) override { m_OrderDestination = path; }
    // The order file, the result import and the output file come with their own steps;
    // until then they log that they are missing and fail.
    bool CreateOrderFile() override;
    void SetResultFile(const char* path) override { m_ResultFile = path; }
    void SetOutputFile(const char* path) override { m_OutputFile = path; }
    bool ImportResult() override;
    // The output page works once the project has an order (state 2 or 3).
    bool HasOutputPage() override;
    // Writes the output file to path (RunDocumentOutput).
    bool WriteOutputFile(const char* path) override;
    // Asks to save (1005); false when cancelled, else the project is closed.
    bool CloseDocument() override;

    // ---- projects ----
    bool NewProject(const char* directory, const char* name);
    // Only refreshes the views when it is the open project.
    bool OpenProject(const char* directory, const char* name);
    bool SaveProject();
    // Asks whether to save a modified project (id 1005, 1008 or 1009; a batch run says
    // yes). No empties the document and removes a never-saved project from disk and list.
    // Returns false when the user cancels (or saving fails).
    bool AskToSave(int id = 1005);
    // Copies the project directory source into target (both end in "/"), gives the copy
    // a new ID and state 1. A failure leaves no partial copy behind.
    bool CopyProject(const char* source, const char* target, CPkString& newId);
    // Moves the listed project i to newDirectory/newName (an empty name keeps the old
    // one) and replaces its list entry. Refused while that project is open.
    bool MoveProject(int i, const char* newDirectory, const char* newName);
    // Shows 2006 or 2007 when the project file cannot be used.
    bool ReadProjectId(const char* directory, const char* name, CPkString& id);
    // Adds an existing project directory (".../name") to the list and logs it.
    bool AddExistingProject(const char* projectDirectory);
    // Removes the listed projects from the list, and from disk when completely is set.
    // Refused (2028) while a project is open.
    bool DeleteProjects(std::vector<int> indexes, bool completely);
    // Starts the database engine with an engine version (-1: the application's).
    bool StartDao(int version);
    CPkString MakeProjectId() { return m_IdMaker.Next(); }

    // The list lives in the settings held in memory, which the application writes at
    // exit; the document's own changes store it at once, a caller that changes it
    // directly calls StoreProjectList.
    CProjectList& ProjectList() { return m_Projects; }
    void StoreProjectList();
    void SetPending(const char* directory, const char* name);

    // ---- result rows and their exported marks ----
    // The result rows of the open project, made on first use; null without a project.
    // Owned by the document, which closes it before the database.
    COutputSource* OutputSource();
    // Closes its record sets (and puts the plain query back); the next rebuild opens them.
    void CloseOutputSource();
    // Both run in one transaction and show an engine error (records keep their marks).
    bool ResetExported();
    // Asks 1003 whether to reset the marks (a batch run never does) and resets them on yes.
    bool AskToResetExported();
    bool MarkExported(const CWrittenRecords& records);

    // ---- views and the modified mark ----
    void AddView(CProjectView* view) { m_Views.push_back(view); }
    void RemoveView(CProjectView* view);
    void OnModified() override { m_bModified = true; }
    void SetModified(bool modified) { m_bModified = modified; }
    // The document or its input filter is modified.
    bool IsModified() const;

    // ---- accessors ----
    bool HasProject() const { return m_pConfig != nullptr; }
    // directory + name + "/"; "" without a project.
    CPkString ProjectDirectory() const;
    const CPkString& Directory() const { return m_Directory; }
    const CPkString& Name() const { return m_Name; }
    // Owned by the document; null without a project (or without a reader).
    CVLTProjectConfig* ProjectConfig() { return m_pConfig.get(); }
    CPkInputFilter* InputFilter() { return m_pInputFilter; }
    int State() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    const CPkString& ProjectId() const { return m_ProjectId; }
    const CPkString& OrderId() const { return m_OrderId; }
    void SetOrderId(const char* id) { m_OrderId = id; }
    const CPkString& OrderDestination() const { return m_OrderDestination; }
    const CPkString& ResultFile() const { return m_ResultFile; }
    const CPkString& OutputFile() const { return m_OutputFile; }
    CPkDbDatabase& Database() { return m_Database; }
    bool IsDaoReady() const { return m_bDaoReady; }
    bool NeverSaved() const { return m_bNeverSaved; }
    CVeltroApp& App() { return m_App; }

    // The project file of an existing project, read and version-checked; null on failure,
    // with message 2006 or 2007 shown when show is set. The caller owns the result.
    static std::unique_ptr<CVLTProjectConfig> ReadUsableProject(const char* directory, const char* name,
                                                                bool show);

private:
    bool OnNewDocument();
    bool OnOpenDocument();
    bool TakePending(const char* action);
    bool ReadProjectFile();
    void ReadInputFilter();
    void ReadProjectId();
    bool OpenDatabase();
    int ProjectAccessVersion();
    void SaveInputFilter();
    void EmptyDocument();
    void DiscardNeverSaved();
    bool FillChildProject(CVLTProjectConfig& master, const CPkString& path, const char* input,
                          const CPkString& childDirectory, const CPkString& id);

    CVeltroApp& m_App;
    CProjectIdMaker m_IdMaker;
    CProjectList m_Projects;
    std::vector<CProjectView*> m_Views;
    CPkString m_ProjectId;
    CPkDbDatabase m_Database;
    bool m_bDaoReady = false;
    CPkString m_Directory, m_Name;
    CPkString m_PendingDirectory, m_PendingName;
    int m_nState = 0;
    std::unique_ptr<CVLTProjectConfig> m_pConfig;
    CPkInputFilter* m_pInputFilter = nullptr;
    CPkString m_OrderDestination, m_ResultFile, m_OutputFile;
    CPkString m_OrderId;
    bool m_bNeverSaved = false;
    bool m_bModified = false;
    std::unique_ptr<COutputSource> m_pOutputSource; // before m_Database goes
};
