/*
 * Keeps track of a project's address file. Choose copies the chosen file into the project
 * directory under its own name, Recognise opens that copy and settles its format, and Load and
 * Save keep the names and the format in the project file. Choose must have set m_FileName before
 * Recognise can open anything. The file also supplies the format labels, the file dialog filter
 * and the check whether settings behind an order file may still change, which refuses or asks
 * depending on the project state. Every message goes through PkBatchMessageBox under a numeric id.
 */
#include "AddressFile.h"

#include <pkmfcext/PkMessageBox.h>
#include <pktools/PkCp1252.h>
#include <pktools/PkException.h>

namespace {

constexpr const char* kSection = "EntryStructure";

// Both read failures share message id 2025.
void ShowReadError(const char* text) {
    PkBatchMessageBox(2025, IDOK, text, MB_OK | MB_ICONERROR);
}

// Only these five formats are kept; any other analysed type is stored as 0.
bool IsReadableFormat(int format) {
    return format == CPkFile::dbase2 || format == CPkFile::dbase3 || format == CPkFile::textfix ||
           format == CPkFile::textvar || format == CPkFile::access;
}

} // namespace

// MFC file dialog filter: pairs of "label|patterns", ended by "||".
const char* const kAddressFileFilter =
    "Textdateien variabel (*.csv;*.txt)|*.csv;*.txt|Textdatei fix (*.dat)|*.dat|dBase II Dateien "
    "(*.dbf)|*.dbf|"
    "dBase III/IV Dateien (*.dbf)|*.dbf|Access-Datenbanken (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*||";

// Any number not listed, 0 included, gets the unknown label.
const char* AddressFormatText(int format) {
    switch (format) {
    case CPkFile::dbase2:
        return "dBase II (*.dbf)";
    case CPkFile::dbase3:
        return "dBase III/IV (*.dbf)";
    case CPkFile::textfix:
        return "Text fix (*.dat)";
    case CPkFile::textvar:
        return "Text variabel (*.csv; *.txt)";
    case CPkFile::access:
        return "Access Datenbank (*.mdb)";
    default:
        return "(unbekannt)";
    }
}

// State 3 always refuses with 2033. States other than 2 and 3 are allowed without asking.
bool OrderSettingsMayChange(int state) {
    if (state == 3) {
        PkBatchMessageBox(
            2033, IDOK,
            "Zu diesem Projekt wurde schon eine Ergebnisdatei eingespielt. \nSie können daher diese "
            "Einstellungen nicht mehr ändern!"_cp,
            MB_OK | MB_ICONERROR);
        return false;
    }
    if (state != 2)
        return true;
    static const char* const question =
        "Zu diesem Projekt wurde schon eine Auftragsdatei erstellt. \nWenn Sie die Einstellungen ändern, "
        "stimmen "
        "diese nicht \nmehr mit der erstellten Datei überein. Falls Sie die \nAuftragsdatei noch nicht "
        "verschickt "
        "haben, können Sie die \nEinstellungen problemlos ändern.\n\nWollen Sie die Einstellungen ändern?"_cp;
    // Only an IDYES answer allows the change; IDYES is also passed as the answer a batch run
    // takes.
    return PkBatchMessageBox(1006, IDYES, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CAddressFile::choice CAddressFile::Choose(const char* path, const CPkString& projectDirectory) {
    // A null or empty path, or the path already chosen, leaves the files and the members
    // untouched.
    if (!path || !*path || m_OriginalFile == path)
        return unchanged;
    CPkString directory, name;
    CPkFile::SplitPath(path, directory, name);
    // Copying a file onto itself would truncate it: the project's own copy stays as it is.
    CPkString target = projectDirectory + name;
    // On a failed copy the function returns before any member changes, so the previous choice
    // stays in force.
    if (target != path && !CPkFile::Copy(path, target)) {
        ShowReadError("Die angegebene Datei kann nicht geöffnet werden."_cp);
        return failed;
    }
    // The old copy's name is kept so that its file can be deleted after the members are updated.
    CPkString oldCopy = m_FileName;
    m_OriginalFile = path;
    m_LastDirectory = directory;
    m_FileName = name;
    // The old copy is deleted only if there was one and it had a different name; a copy with the
    // same name was just overwritten.
    if (oldCopy.GetLength() > 0 && oldCopy != name)
        CPkFile::Delete(projectDirectory + oldCopy);
    return chosen;
}

int CAddressFile::Recognise(const CPkString& projectDirectory, int picked, PKFILELAYOUT& layout) {
    CPkFile file;
    if (!file.Open(projectDirectory + m_FileName, CPkFile::read | CPkFile::binary)) {
        ShowReadError("Die angegebene Datei kann nicht geöffnet werden."_cp);
        return -1;
    }
    try {
        int format = picked;
        // A picked format above 0 skips the analysis and leaves layout as the caller passed it.
        if (picked <= 0) {
            file.Analyse();
            format = file.FileType();
            layout = file.Layout();
        }
        // An unreadable format is recorded and returned as 0, which is distinct from the -1 of a
        // failure.
        m_nFileFormat = IsReadableFormat(format) ? format : 0;
        return m_nFileFormat;
    } catch (CPkException* e) {
        // The guard holds the exception while its message is shown.
        CPkExceptionGuard guard(e);
        ShowReadError(guard->Message());
        return -1;
    }
}

// Reads the same three keys that Save writes.
void CAddressFile::Load(CProjectConfig& config) {
    config.GetValue(kSection, "FileName", m_FileName);
    config.GetValue(kSection, "OriginalFile", m_OriginalFile);
    config.GetValue(kSection, "FileFormat", m_nFileFormat);
}

void CAddressFile::Save(CProjectConfig& config) const {
    // The section is cleared first, so keys that Save does not write do not remain.
    config.DeleteSection(kSection);
    config.SetValue(kSection, "FileName", m_FileName);
    config.SetValue(kSection, "OriginalFile", m_OriginalFile);
    config.SetValue(kSection, "FileFormat", m_nFileFormat);
}
