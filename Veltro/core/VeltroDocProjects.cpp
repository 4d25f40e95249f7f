// The project document's work on whole projects: child projects for batch runs,
// copies, moves, the project list and deleting.
#include "VeltroDoc.h"

#include "ProjectDatabase.h"
#include "ProjectFiles.h"

#include <pkmfcext/PkLog.h>
#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkFile.h>

#include <algorithm>

namespace {

// Logs the message and returns false, so a failure is logged and returned in one statement.
bool LogFail(const CPkString& message) {
    _theLog << message << CPkLog::endl;
    return false;
}

} // namespace

std::unique_ptr<CVLTProjectConfig> CVeltroDoc::ReadUsableProject(const char* directory, const char* name,
                                                                 bool show) {
    // Read failure shows 2006 with the file's path; a newer or unstamped version shows 2007. With
    // show unset, both fail silently, as CopyProject needs.
    auto config = std::make_unique<CVLTProjectConfig>(directory, name);
    if (!config->ReadConfigFile()) {
        if (show)
            PkBatchMessageBox(2006, IDOK,
                              CPkString("Die Datei \"") + config->GetPath() +
                                  "\" kann nicht ge\xF6"
                                  "ffnet werden.",
                              MB_OK | MB_ICONERROR);
        return nullptr;
    }
    if (!config->IsVersionAccepted()) {
        if (show)
            PkBatchMessageBox(2007, IDOK, "Fehler beim Lesen des Projektes: ung\xFCltige Projektdatei!",
                              MB_OK | MB_ICONERROR);
        return nullptr;
    }
    return config;
}

// A child that cannot be finished is removed again, so no half project stays behind.
bool CVeltroDoc::CreateChildProject(const char* directory, const char* name, const char* input,
                                    CPkString& newDirectory, CPkString& newName) {
    // A master directory and a master name are both required.
    if (!directory || !*directory || !name || !*name)
        return false;
    // The master's settings are read into memory and become the child's project file. They get
    // state 1 and a new ID, then are redirected and written, so the master's own file stays
    // unchanged.
    CVLTProjectConfig master(directory, name);
    if (!master.ReadConfigFile())
        return LogFail(CPkString("Masterprojekt ") + directory + ", " + name + " nicht vorhanden.");
    if (!master.IsVersionAccepted())
        return LogFail("Masterprojekt ung\xFCltig.");
    CPkString id = MakeProjectId();
    master.SetValue("Document", "state", stateCreated);
    master.SetValue("Document", "ProjectID", id);
    _theLog << "Project-ID des neuen Child-Projektes: " << id << CPkLog::endl;
    // For directory "D:/M" and name "Lauf", childDirectory is "D:/M/Lauf/" and path is
    // "D:/M/Lauf/<id>/". The child lives inside the master project's directory and is named by its
    // ID.
    CPkString childDirectory = WithSlash(WithSlash(directory) + name), path = childDirectory + id + "/",
              error;
    if (!MakeProjectDirectory(path, error))
        return LogFail(CPkString("Verzeichnis ") + path + " kann nicht angelegt werden.");
    _theLog << "neues Projektverzeichnis " << path << " angelegt." << CPkLog::endl;
    if (!FillChildProject(master, path, input, childDirectory, id)) {
        // The error text of this cleanup is not used; the step that failed has already logged.
        DeleteProjectTree(path, error);
        return false;
    }
    _theLog << "Unterprojekt angelegt." << CPkLog::endl;
    // The child is listed with its ID as both name and ID.
    m_Projects.Add({childDirectory, id, id});
    StoreProjectList();
    newDirectory = childDirectory;
    newName = id;
    return true;
}

bool CVeltroDoc::FillChildProject(CVLTProjectConfig& master, const CPkString& path, const char* input,
                                  const CPkString& childDirectory, const CPkString& id) {
    CPkString original(input), ignored, fileName;
    // Without an input path, the master's original address file is copied again.
    if (original.IsEmpty())
        master.GetValue("EntryStructure", "OriginalFile", original);
    CPkFile::SplitPath(original, ignored, fileName);
    // An input without a file name part, or a copy that fails, ends the child.
    if (fileName.IsEmpty() || !CPkFile::Copy(original, path + fileName))
        return LogFail(CPkString("Eingabedatei ") + original + " kann nicht kopiert werden.");
    master.SetValue("EntryStructure", "OriginalFile", original);
    master.SetValue("EntryStructure", "FileName", fileName);
    try {
        // StartDao reports its own errors. A local database is used, so the open project's
        // database stays untouched.
        StartDao(-1);
        CPkDbDatabase database;
        CreateProjectDatabase(database, path);
    } catch (CPkException* e) {
        // The exception is released here and only logged; no message box is shown.
        e->Delete();
        return LogFail("Die Datenbank kann nicht angelegt werden.");
    }
    // The directory and name change only now, so the write goes to the child's "Projekt.vlt" and
    // not the master's.
    master.SetDirectory(childDirectory);
    master.SetName(id);
    if (!master.WriteConfigFile())
        return LogFail("Fehler beim Speichern des neuen Projektes");
    return true;
}

bool CVeltroDoc::CopyProject(const char* source, const char* target, CPkString& newId) {
    CPkString error, directory, name;
    if (!CopyProjectTree(source, target, error))
        return LogFail(CPkString("Das Projekt kann nicht kopiert werden: ") + error);
    SplitProjectDirectory(target, directory, name);
    // The copy's project file is read without messages. An unreadable or newer copy is removed
    // below like a failed write.
    std::unique_ptr<CVLTProjectConfig> copy = ReadUsableProject(directory, name, false);
    if (copy) {
        newId = MakeProjectId();
        copy->SetValue("Document", "state", stateCreated);
        copy->SetValue("Document", "ProjectID", newId);
        if (copy->WriteConfigFile())
            return true;
    }
    // Any failure after the tree copy deletes the target, so no copy without its own ID remains.
    DeleteProjectTree(target, error);
    return LogFail(CPkString("Die Projektdatei der Kopie kann nicht geschrieben werden: ") + target);
}

bool CVeltroDoc::MoveProject(int i, const char* newDirectory, const char* newName) {
    // An index outside the list fails without a log.
    if (i < 0 || i >= m_Projects.Count())
        return false;
    SProjectDesc desc = m_Projects[i];
    // A null or empty new name keeps the listed name.
    CPkString name = newName && *newName ? CPkString(newName) : desc.m_Name, error;
    if (HasProject() && m_Directory == desc.m_Directory && m_Name == desc.m_Name)
        return LogFail("Das ge\xF6"
                       "ffnete Projekt kann nicht verschoben werden.");
    CPkString source = WithSlash(desc.m_Directory) + desc.m_Name, target = WithSlash(newDirectory) + name;
    if (!MoveProjectTree(source, target, error))
        return LogFail(CPkString("Das Projekt ") + source + " kann nicht nach " + target +
                       " verschoben werden: " + error);
    // The moved entry keeps its project ID, and its directory gets a trailing slash.
    m_Projects.Replace(i, {WithSlash(newDirectory), name, desc.m_Id});
    StoreProjectList();
    return true;
}

bool CVeltroDoc::ReadProjectId(const char* directory, const char* name, CPkString& id) {
    std::unique_ptr<CVLTProjectConfig> config = ReadUsableProject(directory, name, true);
    if (!config)
        return false;
    config->GetValue("Document", "ProjectID", id);
    return true;
}

bool CVeltroDoc::AddExistingProject(const char* projectDirectory) {
    CPkString directory, name, id;
    SplitProjectDirectory(projectDirectory, directory, name);
    if (!ReadProjectId(directory, name, id))
        return false;
    // The list is stored and the addition logged only when Add reports true. Reading the ID alone
    // decides the result.
    if (m_Projects.Add({directory, name, id})) {
        StoreProjectList();
        _theLog << "Projekt '" << name << "' in Verzeichnis '" << directory << "' mit ID " << id
                << " hinzugef\xFCgt." << CPkLog::endl;
    }
    return true;
}

bool CVeltroDoc::DeleteProjects(std::vector<int> indexes, bool completely) {
    // The check runs before any index is looked at, so nothing is removed while a project is open.
    if (HasProject()) {
        PkBatchMessageBox(2028, IDOK,
                          "Schlie\xDF"
                          "en Sie das aktuelle Projekt (Men\xFC Datei/Projekt schlie\xDF"
                          "en) bevor Sie "
                          "Projekte l\xF6schen!",
                          MB_OK | MB_ICONERROR);
        return false;
    }
    std::sort(indexes.rbegin(), indexes.rend()); // from the back, so the positions stay right
    bool all = true;
    for (int i : indexes) {
        // Indexes outside the list are skipped and do not count as failures.
        if (i < 0 || i >= m_Projects.Count())
            continue;
        CPkString path = WithSlash(WithSlash(m_Projects[i].m_Directory) + m_Projects[i].m_Name), error;
        // Without completely, only the list entry goes and the files stay on disk.
        if (completely && !DeleteProjectTree(path, error)) {
            all = LogFail(CPkString("Das Projekt ") + path + " kann nicht gel\xF6scht werden: " + error);
            continue; // stays in the list, since its files are still there
        }
        m_Projects.Remove(i);
    }
    // The list is stored even when some deletions failed, so the entries that were removed stay
    // removed.
    StoreProjectList();
    return all;
}
