#pragma once
// The address file of a project: which file the user chose ("EntryStructure" of the
// project file), its copy in the project directory, its recognised format, and the guard
// that protects the settings an order file was made from.
#include <pkmfcext/ProjectConfig.h>
#include <pktools/PkFile.h>
#include <pktools/PkString.h>

// The formats of the format choice (CPkFile::fileType numbers; 5 is not offered).
const char* AddressFormatText(int format);
// The file-open dialog's filter of address files.
extern const char* const kAddressFileFilter;

// May settings that define the order file change in a project of this state? State 2
// asks (1006, a batch run says yes); state 3 refuses (2033). True when allowed.
bool OrderSettingsMayChange(int state);

class CAddressFile {
public:
    enum choice { unchanged, chosen, failed };

    CPkString m_OriginalFile;  // "OriginalFile": the path the user chose
    CPkString m_LastDirectory; // where the file dialog starts
    CPkString m_FileName;      // "FileName": the copy's name in the project directory
    int m_nFileFormat = 0;     // "FileFormat"

    // Takes the file at path: copies it into the project directory (ending in "/") and
    // deletes the previous copy when it had another name. The same path again changes
    // nothing. A failed copy is shown (2025) and leaves everything as it was.
    choice Choose(const char* path, const CPkString& projectDirectory);

    // The copy's format: picked > 0 is taken as it is, otherwise the file is analysed.
    // layout receives the analysis (delimiter, encloser, record and column lengths).
    // Returns the format (0 when the analysis finds none of the readable kinds); -1 after
    // showing 2025 when the file cannot be opened or analysed.
    int Recognise(const CPkString& projectDirectory, int picked, PKFILELAYOUT& layout);

    void Load(CProjectConfig& config);
    // Writes the section "EntryStructure" anew.
    void Save(CProjectConfig& config) const;
};
