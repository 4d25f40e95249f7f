#pragma once
// COutputWriter: writes the output file of a project ("Ausgabe erzeugen"): every row of
// the result source, column by column, through the writer of the chosen format, then
// marks the written records as exported. The file appears only when it is complete (a
// database table only when all its rows are in); a write that fails leaves any older
// file as it was and marks nothing. A dBase II file is refused before anything is
// written when the rows are more than the format holds. Messages go through PkBatchMessageBox: 1004 before an
// existing file is replaced (a batch run says yes), 2027 when the file cannot be made,
// 2042 when it cannot be completed.
#include "ExportMarks.h"
#include "OutputFilterSource.h"
#include "OutputSettings.h"

#include <pkmfcext/PkDbDatabase.h>

#include <pktools/PkOutputFilter.h>

#include <memory>

// What the writer needs of a project; the project document provides it.
class COutputProject {
public:
    virtual ~COutputProject() = default;
    // Owned by the project.
    virtual COutputFilterSource& OutputRecords() = 0;
    virtual CProjectConfig& OutputConfig() = 0;
    // The project database the records come from; owned by the project.
    virtual CPkDbDatabase& OutputDatabase() = 0;
    // Marks the records as exported in one transaction; false (shown) when that fails.
    virtual bool MarkWritten(const CWrittenRecords& records) = 0;
};

class COutputWriter {
public:
    enum result { written, declined, failed };

    // The project must outlive the writer.
    explicit COutputWriter(COutputProject& project);
    ~COutputWriter();
    COutputWriter(const COutputWriter&) = delete;
    COutputWriter& operator=(const COutputWriter&) = delete;

    // Reads "OutputStructure" and, for the stored format, the writer's own settings.
    void LoadSettings();
    // Writes "OutputStructure" and the writer's settings into "OutputFilter".
    void SaveSettings();
    // Builds the writer of another format (an index outside 0 .. 4 changes nothing).
    void SelectFormat(int format);
    // A path chosen in the save dialog is confirmed already: it is replaced unasked.
    void SetFileName(const char* path, bool confirmed = false);

    // Writes the file; without a format chosen, the file name's extension chooses one.
    result Write();

    COutputSettings& Settings() { return m_Settings; }
    // Null until a format is selected; owned by the writer.
    CPkOutputFilter* Filter() { return m_pFilter.get(); }
    long RowsWritten() const { return m_nRowsWritten; }

private:
    struct SFilterDeleter {
        void operator()(CPkOutputFilter* filter) const { filter->Delete(); }
    };

    bool ConfirmOverwrite();
    bool WriteInOneRead(COutputFilterSource& source);
    bool FormatHoldsRows(COutputFilterSource& source);
    bool PrepareColumns(COutputFilterSource& source);
    bool WriteFile(COutputFilterSource& source);
    bool WriteRows(COutputFilterSource& source);
    bool WriteToFile(COutputFilterSource& source);
    bool WriteToTable(COutputFilterSource& source);
    bool MarkWritten();
    bool CannotCreate();
    bool Incomplete(const char* reason);
    void RebuildFilter();

    COutputProject& m_Project;
    COutputSettings m_Settings;
    std::unique_ptr<CPkOutputFilter, SFilterDeleter> m_pFilter;
    int m_nFilterFormat = -1;
    bool m_bSettingsLoaded = false;
    bool m_bOverwriteConfirmed = false;
    long m_nRowsWritten = 0;
    CWrittenRecords m_Written;
};
